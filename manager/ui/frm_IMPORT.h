// The list of stations the server offers and the workstation does not have
// yet; the user ticks the ones to import (the key A ticks all).
#pragma once

#include "ExchangeFiles.h"
#include "FormTexts.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTreeWidget;

namespace manager {

class frm_IMPORT : public QDialog {
    Q_OBJECT
public:
    // `send` gets the chosen codes once the return list is written, runs the
    // request and installs the answer; true on success.
    using Send = std::function<bool(const std::vector<std::string>& codes)>;
    frm_IMPORT(const std::string& listPath, Send send, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_lst; }
    QPushButton* ImportButton() const { return m_import; }
    bool Imported() const { return m_imported; }
    void CheckAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateImportButton();
    void DoImport();

    vandrel::FormScope m_form{"frm_IMPORT"};
    std::string m_listPath;
    ImportList m_list;
    Send m_send;
    QTreeWidget* m_lst;
    QPushButton* m_import;
    bool m_imported = false;
};

}  // namespace manager
