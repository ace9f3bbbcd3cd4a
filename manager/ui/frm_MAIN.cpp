#include "frm_MAIN.h"
#include "Number.h"

#include "Images.h"
#include "ServerExchange.h"
#include "frm_ABOUT.h"
#include "frm_HISTORY.h"
#include "frm_TEST.h"
#include "pub_INI.h"
#include "ReasonMessages.h"
#include "ResultMessages.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_PUBLIC.h"
#include "pub_SHELL.h"
#include "pub_XML.h"
#include "Reasons.h"
#include "StationFile.h"

#include <QAction>
#include <QDir>
#include <QScopedValueRollback>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>

using vandrel::Q;
using vandrel::S;

namespace manager {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kExeRole = Qt::UserRole + 1;

// `title`: the caption of the copy command.
QString DefaultChooseStationFile(QWidget* owner, const QString& title) {
    const QString description = pub_LANG::Code() == "UKR" ? QStringLiteral("Документи Стелвар ")
                                                           : QStringLiteral("Документы Стелвар ");
    const QString filter = description + "(" + Q(pub_PATH::StationFileMask()) + ")";
    QFileDialog dialog(owner, title, Q(pub_PATH::BasePath()), filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog keeps the size, type and date columns at widths that cut
    // their texts ("23,…KiB") in every language but English: they take the
    // width of their texts, the name the rest.
    if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

void SetNodeImage(QTreeWidgetItem* item, bool selected) {
    if (!item || !item->parent()) return;
    if (item->data(0, kKeyRole).toString().startsWith('S'))
        item->setIcon(0, vandrel::ImageIcon(selected ? QStringLiteral("OPEN") : QStringLiteral("CLOSE")));
}

}  // namespace

frm_MAIN::frm_MAIN(cls_XML& xml, std::unique_ptr<CredentialStore> store, QWidget* parent)
    : QMainWindow(parent), m_xml(xml) {
    m_exchange = std::make_unique<ServerExchange>(this, store ? std::move(store) : MakePlatformCredentialStore());
    // Imported stations are listed at once, in the list the user left.
    connect(m_exchange.get(), &ServerExchange::StationsInstalled, this, [this] {
        BuildStationList();
        RestoreSelection();
    });
    setObjectName(QStringLiteral("frm_MAIN"));
    chooseStationFile = [this](QWidget* owner) { return DefaultChooseStationFile(owner, Action(Act::Copy)->text()); };

    QMenu* station = menuBar()->addMenu(QString());
    station->setObjectName(QStringLiteral("mn_STATION"));
    m_actions.Add(Act::Copy, station, "mn_COPY");
    m_actions.Add(Act::Import, station, "mn_IMPORT");
    station->addSeparator()->setObjectName(QStringLiteral("mn_DIV1"));
    m_actions.Add(Act::Export, station, "mn_EXPORT");
    m_actions.Add(Act::Delete, station, "mn_DELETE");
    QMenu* other = menuBar()->addMenu(QString());
    other->setObjectName(QStringLiteral("mn_OTHER"));
    m_actions.Add(Act::Test, other, "mn_TEST");
    other->addSeparator()->setObjectName(QStringLiteral("mn_DIV2"));
    m_actions.Add(Act::Update, other, "mn_UPDATE");
    QMenu* info = menuBar()->addMenu(QString());
    info->setObjectName(QStringLiteral("mn_INFO"));
    m_actions.Add(Act::History, info, "mn_HISTORY");
    m_actions.Add(Act::About, info, "mn_ABOUT");

    m_tbr = addToolBar(QString());
    m_tbr->setObjectName(QStringLiteral("tbr"));
    m_tbr->setMovable(false);
    m_tbr->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const std::pair<const char*, QAction*> buttons[] = {
        {"COPY", Action(Act::Copy)}, {"IMPORT", Action(Act::Import)}, {"|", nullptr},
        {"EXPORT", Action(Act::Export)}, {"DELETE", Action(Act::Delete)}, {"|", nullptr},
        {"TEST", Action(Act::Test)}, {"|", nullptr}, {"UPDATE", Action(Act::Update)}};
    for (const auto& [key, item] : buttons) {
        if (!item) {
            m_tbr->addSeparator();
            continue;
        }
        QAction* button = m_tbr->addAction(vandrel::ImageIcon(key), QString());
        button->setProperty("key", QString::fromLatin1(key));
        vandrel::MirrorMenuItem(button, item);
    }

    // The station tree on the left third, the editors on the rest.
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setChildrenCollapsible(false);
    m_tvStat = new QTreeWidget(m_split);
    m_tvStat->setObjectName(QStringLiteral("tv_STAT"));
    m_tvEditor = new QTreeWidget(m_split);
    m_tvEditor->setObjectName(QStringLiteral("tv_EDITOR"));
    for (QTreeWidget* tree : {m_tvStat, m_tvEditor}) {
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
    }
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 2);
    m_split->setSizes({1000, 2000});
    setCentralWidget(m_split);
    m_tvStat->installEventFilter(this);

    m_stb = new vandrel::StatusBar(4, this);
    m_stb->setObjectName(QStringLiteral("stb"));
    setStatusBar(m_stb);

    vandrel::ApplyFormTexts(this, m_form.Name());

    connect(Action(Act::Copy), &QAction::triggered, this, &frm_MAIN::CopyFromDisk);
    connect(Action(Act::Delete), &QAction::triggered, this, &frm_MAIN::DeleteStation);
    connect(Action(Act::Test), &QAction::triggered, this, &frm_MAIN::Analyse);
    connect(Action(Act::History), &QAction::triggered, this, &frm_MAIN::ShowHistory);
    connect(Action(Act::Import), &QAction::triggered, this, &frm_MAIN::Import);
    connect(Action(Act::Export), &QAction::triggered, this, &frm_MAIN::Export);
    connect(Action(Act::Update), &QAction::triggered, this, &frm_MAIN::Update);
    connect(Action(Act::About), &QAction::triggered, this, &frm_MAIN::ShowAbout);
    connect(m_tvStat, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        SetNodeImage(before, false);
        SetNodeImage(now, true);
        if (!b_LOAD) StationClick();
    });
    connect(m_tvEditor, &QTreeWidget::itemDoubleClicked, this, [this] { StartEditor(); });
    resize(1024, 700);
}

frm_MAIN::~frm_MAIN() = default;

QTreeWidgetItem* frm_MAIN::StationNode(const QString& key) const {
    for (QTreeWidgetItemIterator it(m_tvStat); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key) return *it;
    return nullptr;
}

QTreeWidgetItem* frm_MAIN::EditorNode(const QString& key) const {
    for (QTreeWidgetItemIterator it(m_tvEditor); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == key) return *it;
    return nullptr;
}

void frm_MAIN::Start() {
    // A save killed between its temporary file and the rename left the
    // temporary file behind; the document itself is whole either way.
    vandrel::RemoveStaleStationTemporaries(pub_PATH::DataPath());
    {
        const QScopedValueRollback<bool> loading(b_LOAD, true);
        BuildStationList();
    }
    BuildEditorTree();
    m_tvEditor->setEnabled(m_tvStat->topLevelItemCount() > 0 && m_tvStat->topLevelItem(0)->childCount() > 0);
    v_LOGON = false;
    RestoreSelection();
    // An update that the launcher refused is told once, at the next start.
    const std::string refused = pub_INI::GetOwnIni("UpdateRefused");
    if (!refused.empty()) {
        pub_INI::SetOwnIni("UpdateRefused", "");
        pub_LANG::ShowReason(7, refused);
    }
}

void frm_MAIN::BuildStationList() {
    const bool loading = b_LOAD;
    const QScopedValueRollback<bool> rebuilding(b_LOAD, true);  // no station click while the tree is rebuilt
    m_tvStat->clear();
    m_tvStat->setSortingEnabled(false);
    auto* root = new QTreeWidgetItem(m_tvStat);
    root->setText(0, Q(pub_LANG::ControlText(m_form.Name(), "tv_STAT")));
    root->setData(0, kKeyRole, QStringLiteral("R"));
    root->setIcon(0, vandrel::ImageIcon(QStringLiteral("ROOT")));

    const QStringList files = QDir(Q(pub_PATH::DataPath())).entryList({Q(pub_PATH::StationFileMask())}, QDir::Files, QDir::Unsorted);
    std::vector<std::string> codes, paths;
    for (const QString& file : files) {
        const std::string code = pub_PATH::CodeFromFileName(S(file));
        if (!pub_PATH::IsValidStationCode(code)) continue;
        codes.push_back(code);
        paths.push_back(pub_PATH::StationFilePath(code));
    }
    // Every document is read through, on all cores, without building its
    // tree: the list needs its HEAD and STATION only, and almost always no
    // document has to be written.
    std::vector<vandrel::StationSummary> summaries = vandrel::SummariseStationFiles(paths);
    std::vector<std::size_t> toWrite;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (!summaries[i].doc) continue;  // a file that loading refuses is not listed
        const std::string& code = codes[i];
        const vandrel::SharedDoc summary = vandrel::Share(std::move(summaries[i].doc));
        const xmlNodePtr top = reinterpret_cast<xmlNodePtr>(summary.get());
        const cls_STAT stat(summary, vandrel::FindDescendant(top, "STATION"));
        auto* node = new QTreeWidgetItem(root);
        // The node stands for the file: a document whose own code is not the
        // one of its name is listed under its file name, never as a second
        // node of the station it claims to be.
        const bool ownCode = stat.Code() == code;
        node->setText(0, ownCode ? Q(stat.NameFull()) : Q(code + "_TRA.xml"));
        node->setData(0, kKeyRole, Q("S" + code));
        node->setIcon(0, vandrel::ImageIcon(QStringLiteral("CLOSE")));
        const xmlNodePtr head = vandrel::FindDescendant(top, "HEAD");
        const bool current = head && vandrel::Attr(head, "version") == pub_PUBLIC::VersionString() &&
                             vandrel::Attr(head, "pr_locked") == "0";
        if (loading && !current) toWrite.push_back(i);
    }
    // Releases locks left by editors that did not end normally and records
    // the version, again on all cores; a document that needs neither is not
    // written again, since the same bytes would be written.
    std::vector<vandrel::XmlError> errors(toWrite.size());
    const std::string version = pub_PUBLIC::VersionString();
    vandrel::OnAllCores(toWrite.size(), [&](std::size_t k) {
        vandrel::SetHeadAttributes(paths[toWrite[k]], {{"version", version}, {"pr_locked", "0"}}, &errors[k]);
    }, 4);
    std::string unwritten, reason;
    for (std::size_t k = 0; k < toWrite.size(); ++k) {
        if (errors[k].Empty()) continue;
        unwritten += (unwritten.empty() ? "" : ", ") + codes[toWrite[k]] + "_TRA.xml";
        if (reason.empty()) reason = vandrel::reason::Tagged(errors[k]);
    }
    root->sortChildren(0, Qt::AscendingOrder);
    root->setExpanded(true);
    m_tvStat->setCurrentItem(root);
    // A document that could not be written (read-only, a link, a full disk)
    // is listed as it is, and the user is told.
    if (!unwritten.empty()) pub_LANG::ShowReason(11, reason, unwritten);
}

void frm_MAIN::BuildEditorTree() {
    m_tvEditor->clear();
    auto* root = new QTreeWidgetItem(m_tvEditor);
    root->setText(0, Q(pub_LANG::ControlText(m_form.Name(), "tv_EDITOR")));
    root->setData(0, kKeyRole, QStringLiteral("R"));
    root->setIcon(0, vandrel::ImageIcon(QStringLiteral("EDITOR_R")));
    const auto dic = pub_XML::LoadDic("EDITOR");
    const auto items = vandrel::Select(dic.get(), "//ITEM");
    // The first and the last item of the list are not editors of a station.
    for (std::size_t i = 1; i + 1 < items.size(); ++i) {
        const std::string code = vandrel::AttrOr(items[i], "CODE_OBJ");
        auto* node = new QTreeWidgetItem(root);
        const long long codeValue = vandrel::number::CInt(code);
        node->setText(0, QString::number(i) + ". " + Q(pub_LANG::DicText(dic.get(), codeValue, "TEXT", false)));
        node->setData(0, kKeyRole, Q("E" + code));
        node->setData(0, kExeRole, Q(vandrel::AttrOr(items[i], "EXE_NAME")));
        node->setIcon(0, vandrel::ImageIcon(QStringLiteral("EDITOR")));
    }
    m_tvEditor->setCurrentItem(root);
    root->setExpanded(true);
}

void frm_MAIN::RestoreSelection() {
    QTreeWidgetItem* station = StationNode(Q(pub_INI::GetOwnIni("Station")));
    if (station) {
        const QScopedValueRollback<bool> selecting(b_LOAD, true);
        m_tvStat->setCurrentItem(station);
    }
    // One station click, on the restored station or on the root left
    // selected, so that menus, toolbar and panels follow the selection.
    StationClick();
    if (!station) return;  // a missing station leaves the editor selection alone
    if (QTreeWidgetItem* editor = EditorNode(Q(pub_INI::GetOwnIni("Editor")))) m_tvEditor->setCurrentItem(editor);
}

bool frm_MAIN::StationSelected() const {
    QTreeWidgetItem* item = m_tvStat->currentItem();
    return item && item->parent() != nullptr;
}

QString frm_MAIN::SelectedStationKey() const {
    QTreeWidgetItem* item = m_tvStat->currentItem();
    return item ? item->data(0, kKeyRole).toString() : QString();
}

void frm_MAIN::StationClick() {
    m_stb->SetPanelText(2, QString());
    m_stb->SetPanelText(4, QString());
    const bool selected = StationSelected();
    m_tvEditor->setEnabled(selected);
    Action(Act::Export)->setEnabled(selected);
    Action(Act::Delete)->setEnabled(selected);
    Action(Act::Test)->setEnabled(selected);
    vandrel::SyncToolbar(m_tbr);
    if (!selected) return;
    const QString key = SelectedStationKey();
    pub_INI::SetOwnIni("Station", S(key));
    const std::string code = S(key.mid(1));
    m_xml.Load(code);
    // The path as it is: the original platform lower-cased it, which on a
    // file system that tells letter cases apart names a file that is not there.
    m_stb->SetPanelText(2, Q(pub_PATH::StationFilePath(code)));
    m_stb->SetPanelText(4, Q(code));
}

void frm_MAIN::StartEditor() {
    QTreeWidgetItem* item = m_tvEditor->currentItem();
    if (!item || !item->parent()) return;
    pub_INI::SetOwnIni("Editor", S(item->data(0, kKeyRole).toString()));
    const std::string program = S(item->data(0, kExeRole).toString());
    vandrel::TellStartResult(pub_SHELL::StartProgram(program, m_xml.Stat()->Code()), program);
}

void frm_MAIN::CopyFromDisk() {
    const QString chosen = chooseStationFile ? chooseStationFile(this) : QString();
    const auto backHome = [] { QDir::setCurrent(Q(pub_PATH::BasePath())); };
    if (chosen.isEmpty()) {
        backHome();
        return;
    }
    const QFileInfo source(chosen);
    const QString dataFolder = Q(pub_PATH::DataPath());
    const QString sameName = dataFolder + source.fileName();
    const bool sameFile = source.absoluteFilePath().compare(QFileInfo(sameName).absoluteFilePath(), Qt::CaseInsensitive) == 0 ||
                          (QFileInfo::exists(sameName) && source.canonicalFilePath() == QFileInfo(sameName).canonicalFilePath());
    if (sameFile) {
        pub_LANG::ShowMessage(4);
        backHome();
        return;
    }
    // The data folder is searched without regard to case, as the file
    // system of the original platform would.
    const QStringList present = QDir(dataFolder).entryList(QDir::Files);
    const auto clash = std::find_if(present.begin(), present.end(), [&](const QString& f) {
        return f.compare(source.fileName(), Qt::CaseInsensitive) == 0;
    });
    const std::string code = pub_PATH::CodeFromFileName(S(source.fileName()));
    const QString target = code.empty() ? QString() : Q(pub_PATH::StationFilePath(code));
    if (clash != present.end() || (!target.isEmpty() && QFileInfo::exists(target))) {
        pub_LANG::ShowMessage(5);
        backHome();
        return;
    }
    // Only a station document goes in: anything else would sit in the data
    // folder unlisted and block the real document of that code.
    std::string why;
    if (target.isEmpty() || !cls_XML::IsStationDocument(S(chosen), why)) {
        pub_LANG::ShowReason(9, why, S(source.fileName()));
        backHome();
        return;
    }
    // A station is found by its file name: a document of another station
    // under this name could never be opened, and a delete of either would
    // remove the wrong file.
    if (!cls_XML::IsStationDocument(S(chosen), why, code)) {
        pub_LANG::ShowReason(12, why, S(source.fileName()));
        backHome();
        return;
    }
    // A station document is kept under the name the programs open it by.
    if (!QFile::copy(chosen, target)) {
        backHome();
        return;
    }
    // The copy takes the source's permissions (read-only on a disc); it is
    // the group's to edit, as every station of the installation.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::WriteGroup | QFileDevice::ReadOther);
    pub_LANG::ShowMessage(6, S(QFileInfo(target).fileName()));
    BuildStationList();
    RestoreSelection();
    backHome();
}

void frm_MAIN::DeleteStation() {
    if (!StationSelected()) return;
    QTreeWidgetItem* node = m_tvStat->currentItem();
    // Only a clear yes deletes: a question missing from the language file is a no.
    if (pub_LANG::ShowMessage(1, S(node->text(0))) != pub_LANG::kYes) return;
    m_xml.Unload();
    const std::string code = S(node->data(0, kKeyRole).toString().mid(1));
    if (!QFile::remove(Q(pub_PATH::StationFilePath(code)))) return;  // the file stays, and so does its node
    {
        const QScopedValueRollback<bool> removing(b_LOAD, true);
        delete node;
        m_tvStat->setCurrentItem(m_tvStat->topLevelItem(0));
    }
    StationClick();
}

void frm_MAIN::Analyse() {
    StationClick();
    if (!StationSelected() || !m_xml.Source()) return;
    vandrel::frm_TEST window(m_xml.Stat()->Name(), this);
    const auto result = pub_XML::Transform("", "TEST/TEST_EDITOR", "", "", m_xml.Source());
    window.show_RESULTs("TEST_EDITOR", result.doc);
    window.exec();
}

void frm_MAIN::ShowHistory() {
    frm_HISTORY window(this);
    window.exec();
}

void frm_MAIN::ShowAbout() {
    frm_ABOUT window(this);
    window.exec();
}

void frm_MAIN::Import() {
    v_LOGON = false;
    m_exchange->Import();
}

void frm_MAIN::Export() {
    if (!StationSelected()) return;
    QTreeWidgetItem* node = m_tvStat->currentItem();
    m_exchange->Export(S(node->data(0, kKeyRole).toString().mid(1)), S(node->text(0)));
}

void frm_MAIN::Update() { m_exchange->Update(); }

void frm_MAIN::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Returning from an editor reloads the selected station.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !b_LOAD) StationClick();
}

bool frm_MAIN::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_tvStat && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete && StationSelected()) {
        DeleteStation();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace manager
