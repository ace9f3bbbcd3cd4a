// The main window of the station manager: the station documents of the data
// folder on the left, the editors that can be started for the selected
// station on the right, and the operations on stations in the menu and the
// toolbar.
#pragma once

#include "CredentialStore.h"
#include "ActionSet.h"
#include "FormTexts.h"
#include "cls_XML.h"

#include <QMainWindow>

#include <functional>
#include <string>

class QAction;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace manager {

class ServerExchange;

class frm_MAIN : public QMainWindow {
    Q_OBJECT
public:
    enum class Act { Copy, Import, Export, Delete, Test, Update, History, About };
    // `store` keeps a saved server password; the platform's store when null.
    explicit frm_MAIN(cls_XML& xml, std::unique_ptr<CredentialStore> store = nullptr,
                      QWidget* parent = nullptr);
    ~frm_MAIN() override;

    // The steps of the start after the window exists: the station list (with
    // the locks released), the editor tree and the last selection.
    void Start();

    // What the copy command asks the user for; replaced by tests.
    std::function<QString(QWidget*)> chooseStationFile;

    QTreeWidget* StationTree() const { return m_tvStat; }
    QTreeWidget* EditorTree() const { return m_tvEditor; }
    QToolBar* Toolbar() const { return m_tbr; }
    vandrel::StatusBar* Status() const { return m_stb; }
    QAction* Action(Act id) const { return m_actions[id]; }
    QTreeWidgetItem* StationNode(const QString& key) const;
    QTreeWidgetItem* EditorNode(const QString& key) const;

    // The commands, as the menu and the toolbar run them.
    void BuildStationList();
    void BuildEditorTree();
    void RestoreSelection();
    void StationClick();
    void StartEditor();
    void CopyFromDisk();
    void DeleteStation();
    void Analyse();
    void ShowHistory();
    void ShowAbout();
    void Import();
    void Export();
    void Update();
    ServerExchange& Exchange() { return *m_exchange; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StationSelected() const;
    QString SelectedStationKey() const;

    vandrel::FormScope m_form{"frm_MAIN"};
    cls_XML& m_xml;
    bool b_LOAD = false;
    bool v_LOGON = false;
    QToolBar* m_tbr = nullptr;
    QSplitter* m_split = nullptr;
    // The menu items; the toolbar's buttons trigger them.
    vandrel::ActionSet<Act> m_actions;
    QTreeWidget* m_tvStat = nullptr;
    QTreeWidget* m_tvEditor = nullptr;
    vandrel::StatusBar* m_stb = nullptr;
    std::unique_ptr<ServerExchange> m_exchange;
};

}  // namespace manager
