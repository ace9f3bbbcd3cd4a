// The choice of tracks whose securing norms go into the table of item
// 031000 (ДУ-41) or 270000 (ДУ-41а): the tracks that have stored
// calculations, ticked by the user. The table window does the import of
// each ticked track (an operation of the act model) through `import`.
#pragma once

#include "FormTexts.h"

#include <QDialog>

#include <functional>
#include <string>

class QPushButton;
class QTreeWidget;

namespace actwriter {

class cls_ITEM;

class frm_NORM : public QDialog {
    Q_OBJECT
public:
    // `import` brings the rows of one track and returns how many.
    using Import = std::function<int(const std::string& trackCode)>;
    frm_NORM(cls_ITEM& item, Import import, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return m_tv; }
    QPushButton* OkButton() const { return m_ok; }
    // Asks (message 1), imports the ticked tracks in tree order, tells the
    // count (message 2) and closes; stays open when the answer is No.
    void Accept();
    int Imported() const { return m_imported; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetOk();

    vandrel::FormScope m_form{"frm_NORM"};
    cls_ITEM& m_item;
    Import m_import;
    QTreeWidget* m_tv;
    QPushButton* m_ok;
    int m_imported = 0;
};

}  // namespace actwriter
