// The name dialogs of the park tree: a park system's name and genitive name
// (CEditObjDlg), and a park's, with its type (CEditParkDlg). OK is enabled
// only while both names hold a character; the texts come back as typed.
#pragma once

#include "CYardbookApp.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace yardbook::ui {

class CEditObjDlg : public QDialog {
    Q_OBJECT
public:
    CEditObjDlg(CYardbookApp& app, bool editMode, const std::string& name, const std::string& nameRod,
                QWidget* parent = nullptr);

    std::string Name() const;
    std::string NameRod() const;
    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* NameRodEdit() const { return m_nameRod; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    // `form`, the resource caption and the language controls of the two kinds.
    struct Texts {
        const char* form;
        const char* caption;
        const char* titleAdd;
        const char* titleEdit;
        const char* nameGroup;
        const char* nameGroupControl;
        const char* rodGroup;
        const char* rodGroupControl;
    };
    CEditObjDlg(CYardbookApp& app, const Texts& texts, bool editMode, const std::string& name,
                const std::string& nameRod, QWidget* parent);
    QString Control(const char* name, const QString& builtIn) const;
    void Build(bool editMode);
    void UpdateOk();

    CYardbookApp& m_app;
    Texts m_texts;
    QWidget* m_extra = nullptr;  // where a subclass adds its controls
    QLineEdit* m_name = nullptr;
    QLineEdit* m_nameRod = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

class CEditParkDlg : public CEditObjDlg {
    Q_OBJECT
public:
    CEditParkDlg(CYardbookApp& app, bool editMode, const std::string& name, const std::string& nameRod, int type,
                 QWidget* parent = nullptr);
    // The value of the selected type; 0 without one or for a negative value.
    int Type() const;
    QComboBox* TypeList() const { return m_type; }

private:
    QComboBox* m_type = nullptr;
};

}  // namespace yardbook::ui
