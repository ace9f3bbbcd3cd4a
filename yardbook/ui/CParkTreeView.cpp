/*
 * Shows the station document as a tree: the station item at the top, park systems under it with
 * their parks, and parks that belong to no system directly under the station. Each item stores its
 * object's kind and code in data roles of column 0, and the document finds an object's element
 * from that pair together with the parent's pair. A change of selection updates the context's
 * current object and the app's remembered selection, then notifies the main window. The add, edit,
 * delete and move commands change the document first, and the tree only follows when the document
 * reports success.
 */
#include "CParkTreeView.h"

#include "CEditObjDlg.h"
#include "CNumber.h"
#include "FormTexts.h"
#include "YardbookImages.h"
#include "YardbookText.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QMenu>

namespace yardbook::ui {
namespace {

// Both roles are stored on column 0, the only column.
constexpr int kKind = Qt::UserRole;
constexpr int kCode = Qt::UserRole + 1;

int CodeOf(const xmlNode* element) {
    const auto code = vandrel::Attr(element, "CODE");
    // Gives -1 when the element has no CODE attribute, so the callers' check against 1 skips that
    // element.
    return code ? cnumber::CInt(*code) : -1;
}

}  // namespace

void SetInfo(QTreeWidgetItem* item, TreeObjInfo info) {
    item->setData(0, kKind, static_cast<int>(info.kind));
    item->setData(0, kCode, info.code);
}

TreeObjInfo CParkTreeView::InfoOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    // A null item gives the default info.
    return {static_cast<ObjectKind>(item->data(0, kKind).toInt()), item->data(0, kCode).toInt()};
}

CParkTreeView::CParkTreeView(ViewContext& context, QWidget* parent) : QTreeWidget(parent), m_context(context) {
    setObjectName("tv_PARKS");
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setIconSize(QSize(16, 20));
    // Items are never edited in place; names change only through the edit dialogs.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnSelected(item); });
}

QTreeWidgetItem* CParkTreeView::NewItem(const QString& text, TreeObjInfo info, int normal, int selected) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setIcon(0, TreeImage(normal, selected));
    SetInfo(item, info);
    return item;
}

void CParkTreeView::InsertParks(QTreeWidgetItem* parent, xmlNodePtr system) {
    // The XPath already requires CODE > 0. The check on the code below still applies to what CInt
    // returns, and elements with an empty full name are skipped as well.
    for (xmlNodePtr park : vandrel::Select(system, "PARK[number(@CODE) > 0]")) {
        const int code = CodeOf(park);
        const std::string name = vandrel::AttrOr(park, "NAME_FULL");
        if (code < 1 || name.empty()) continue;
        parent->addChild(NewItem(vandrel::Q(name), {ObjectKind::Park, code}, 3, 4));
    }
}

void CParkTreeView::Build() {
    clear();
    xmlDocPtr doc = m_context.doc.Document();
    // Without a document the tree stays empty, with no station item.
    if (!doc) return;
    auto* station = NewItem(vandrel::Q(m_context.doc.StationTypeName() + " " + m_context.doc.StationName()),
                            kStationItem, 0, 0);
    QFont bold = font();
    bold.setBold(true);
    station->setFont(0, bold);
    insertTopLevelItem(0, station);
    for (xmlNodePtr system : vandrel::Select(doc, "//STATION//PARK_SYSTEM[number(@CODE) > 0]")) {
        const int code = CodeOf(system);
        const std::string name = vandrel::AttrOr(system, "NAME_FULL");
        if (code < 1 || name.empty()) continue;
        auto* item = NewItem(vandrel::Q(name), {ObjectKind::ParkSystem, code}, 1, 2);
        station->addChild(item);
        // A system is expanded only when its element has child nodes.
        if (system->children) {
            InsertParks(item, system);
            item->setExpanded(true);
        }
    }
    // Park systems with a code of 0 or less get no item of their own; their parks are placed
    // directly under the station, after the real systems.
    for (xmlNodePtr system : vandrel::Select(doc, "//STATION//PARK_SYSTEM[number(@CODE) <= 0]"))
        if (system->children) InsertParks(station, system);
    station->setExpanded(true);
    RestoreSelection();
}

QTreeWidgetItem* CParkTreeView::FindItem(int system, int park) const {
    QTreeWidgetItem* at = topLevelItem(0);
    if (!at) return nullptr;
    const auto child = [](QTreeWidgetItem* parent, ObjectKind kind, int code) -> QTreeWidgetItem* {
        for (int i = 0; i < parent->childCount(); ++i)
            if (InfoOf(parent->child(i)) == TreeObjInfo{kind, code}) return parent->child(i);
        return nullptr;
    };
    // A system code of 0 or less stays at the station; a park code of 0 or less returns the
    // system. A code that is not found gives null.
    if (system > 0) at = child(at, ObjectKind::ParkSystem, system);
    if (at && park > 0) at = child(at, ObjectKind::Park, park);
    return at;
}

void CParkTreeView::RestoreSelection() {
    // This flag is raised before the selection below, which reaches OnSelected and
    // documentChanged.
    m_context.restoreTrackPending = true;
    QTreeWidgetItem* at = topLevelItem(0);
    const RememberedSelection remembered = m_context.app.Remembered();
    if (remembered.parkSystem > 0 || remembered.park > 0) {
        // Example: remembered {system 3, park 7} selects park 7 under system 3. If system 3 is
        // gone, the search for park 7 continues among the station's own children. If the park is
        // not found, the system or the station stays selected.
        if (QTreeWidgetItem* system = remembered.parkSystem > 0 ? FindItem(remembered.parkSystem) : nullptr)
            at = system;
        for (int i = 0; i < at->childCount(); ++i)
            if (InfoOf(at->child(i)) == TreeObjInfo{ObjectKind::Park, remembered.park}) {
                at = at->child(i);
                break;
            }
    }
    // Setting an item that is already current emits no currentItemChanged, so OnSelected is called
    // directly to still rebuild the list.
    if (currentItem() == at) OnSelected(at);
    else setCurrentItem(at);
}

void CParkTreeView::OnSelected(QTreeWidgetItem* item) {
    RememberedSelection& remembered = m_context.app.Remembered();
    if (!item) {
        m_context.currentObject.reset();
    } else {
        const TreeObjInfo info = InfoOf(item);
        m_context.currentObject = info;
        switch (info.kind) {
            case ObjectKind::ParkSystem:
                remembered.parkSystem = info.code;
                remembered.park = 0;
                break;
            case ObjectKind::Park:
                remembered.park = info.code;
                // A park directly under the station is remembered with system 0.
                remembered.parkSystem = ParentInfo(item).kind == ObjectKind::ParkSystem ? ParentInfo(item).code : 0;
                break;
            // The station item clears both remembered codes.
            default:
                remembered.parkSystem = 0;
                remembered.park = 0;
                break;
        }
    }
    emit documentChanged();
    emit commandsChanged();
}

TreeObjInfo CParkTreeView::ParentInfo(const QTreeWidgetItem* item) const {
    // A top-level item and a null item both report the station as their parent.
    return item && item->parent() ? InfoOf(item->parent()) : kStationItem;
}

xmlNodePtr CParkTreeView::ElementOf(const QTreeWidgetItem* item) const {
    return item ? m_context.doc.ElementOfTreeItem(InfoOf(item), ParentInfo(item)) : nullptr;
}

// --- commands ----------------------------------------------------------------------

bool CParkTreeView::Handles(int command) const {
    // Depends on the numeric order of the commands: everything from kAdd through kDown, plus the
    // two add-menu commands.
    return (command >= kAdd && command <= kDown) || command == kAddParkSystem || command == kAddPark;
}

bool CParkTreeView::IsEnabled(int command) const {
    const QTreeWidgetItem* item = currentItem();
    // With no current item or no document, every command is disabled.
    if (!item || !m_context.doc.Document()) return false;
    const ObjectKind kind = InfoOf(item).kind;
    const bool named = kind == ObjectKind::ParkSystem || kind == ObjectKind::Park;
    const auto sibling = [&](int step) -> const QTreeWidgetItem* {
        const QTreeWidgetItem* parent = item->parent();
        if (!parent) return nullptr;
        // indexOfChild takes a non-const pointer, which is why the cast is needed.
        const int at = parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)) + step;
        return at >= 0 && at < parent->childCount() ? parent->child(at) : nullptr;
    };
    switch (command) {
        case kAdd:
        case kAddPark: return kind == ObjectKind::Station || kind == ObjectKind::ParkSystem;
        case kEdit:
        case kDelete: return named;
        case kUp:
        case kDown: {
            const QTreeWidgetItem* next = sibling(command == kUp ? -1 : 1);
            // A neighbour of another kind blocks the move. For example, the last park system
            // cannot move down past a park that sits directly under the station.
            return named && next && InfoOf(next).kind == kind;
        }
        case kAddParkSystem: return kind == ObjectKind::Station;
    }
    return false;
}

void CParkTreeView::Run(int command) {
    // The check is repeated here because menus, keys and double-clicks call Run directly.
    if (!IsEnabled(command)) return;
    switch (command) {
        case kAddParkSystem: AddParkSystem(); break;
        case kAdd:
        case kAddPark: AddPark(); break;
        case kEdit: Edit(); break;
        case kDelete: Delete(); break;
        case kUp: Move(true); break;
        case kDown: Move(false); break;
    }
    emit commandsChanged();
}

QMenu* CParkTreeView::AddMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    const CYardbookApp& app = m_context.app;
    for (auto [id, control, text] : {std::tuple{kAddParkSystem, "mn_ADD_PARK_SYSTEM", "Додати нову систему парків"},
                                     std::tuple{kAddPark, "mn_ADD_PARK", "Додати новий парк"}}) {
        QAction* action = menu->addAction(
            LangOr(app, std::string("//CONTROL[@NAME='") + control + "']", QString::fromUtf8(text)));
        action->setObjectName(control);
        connect(action, &QAction::triggered, this, [this, id = id] { Run(id); });
    }
    connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
        const auto actions = menu->actions();
        // The actions are numbered in the order they were added: the park system first, then the
        // park.
        actions[0]->setEnabled(IsEnabled(kAddParkSystem));
        actions[1]->setEnabled(IsEnabled(kAddPark));
    });
    return menu;
}

void CParkTreeView::keyPressEvent(QKeyEvent* event) {
    if (ViewKey(*this, event)) return;
    QTreeWidget::keyPressEvent(event);
}

void CParkTreeView::contextMenuEvent(QContextMenuEvent* event) {
    QPoint at;
    QTreeWidgetItem* item = ContextItem(*this, *event, at);
    if (!item) return;
    // The clicked item is made current first, so that the menu's enabled states are judged for
    // that item.
    setCurrentItem(item);
    ExecCommandMenu(*this, this, m_context.app,
                    {{kAddParkSystem, "mn_ADD_PARK_SYSTEM", "Додати нову систему парків..."},
                     {kAddPark, "mn_ADD_PARK", "Додати новий парк..."},
                     {0, nullptr, nullptr},
                     {kEdit, "mn_EDIT", "Редагувати..."},
                     {kDelete, "mn_DEL", "Видалити"},
                     {0, nullptr, nullptr},
                     {kUp, "mn_UP", "Перемістити вгору"},
                     {kDown, "mn_DOWN", "Перемістити вниз"}},
                    at);
}

void CParkTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    const ObjectKind kind = InfoOf(item).kind;
    // Only a system or park without children opens the editor. Double-clicking other items keeps
    // the standard behaviour, and a null item is safe because InfoOf returns the default kind.
    if (item && item->childCount() == 0 && (kind == ObjectKind::ParkSystem || kind == ObjectKind::Park)) {
        setCurrentItem(item);
        Run(kEdit);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CParkTreeView::AddParkSystem() {
    CEditObjDlg dialog(m_context.app, false, {}, {}, this);
    if (m_context.exec(dialog) != QDialog::Accepted) return;
    const int code = m_context.doc.AddParkSystem(dialog.Name(), dialog.NameRod());
    // A code below 1 means the document did not add the system, so the tree is left unchanged.
    if (code < 1) return;
    QTreeWidgetItem* station = topLevelItem(0);
    int at = 0;
    for (int i = 0; i < station->childCount(); ++i)
        if (InfoOf(station->child(i)).kind == ObjectKind::ParkSystem) at = i + 1;
    QTreeWidgetItem* item =
        NewItem(vandrel::Q(NormalizeName(dialog.Name())), {ObjectKind::ParkSystem, code}, 1, 2);
    station->insertChild(at, item);
    station->setExpanded(true);
    setCurrentItem(item);
}

void CParkTreeView::AddPark() {
    // IsEnabled has already made sure this is the station or a park system; the new park is
    // appended at the end of its children.
    QTreeWidgetItem* parent = currentItem();
    CEditParkDlg dialog(m_context.app, false, {}, {}, 0, this);
    if (m_context.exec(dialog) != QDialog::Accepted) return;
    const int code = m_context.doc.AddPark(InfoOf(parent), dialog.Name(), dialog.NameRod(), dialog.Type());
    if (code < 1) return;
    QTreeWidgetItem* item = NewItem(vandrel::Q(NormalizeName(dialog.Name())), {ObjectKind::Park, code}, 3, 4);
    parent->addChild(item);
    parent->setExpanded(true);
    setCurrentItem(item);
}

void CParkTreeView::Edit() {
    QTreeWidgetItem* item = currentItem();
    const TreeObjInfo info = InfoOf(item);
    const std::string shown = vandrel::S(item->text(0));
    std::string newName;
    EditResult result;
    if (info.kind == ObjectKind::ParkSystem) {
        // The document calls back with the stored values. A cancelled dialog returns false, and
        // the name the user typed is kept for the tree.
        result = m_context.doc.EditParkSystem(info, shown, [&](ParkValues& values) {
            CEditObjDlg dialog(m_context.app, true, values.name, values.nameRod, this);
            if (m_context.exec(dialog) != QDialog::Accepted) return false;
            values.name = newName = dialog.Name();
            values.nameRod = dialog.NameRod();
            return true;
        });
    } else {
        result = m_context.doc.EditPark(info, ParentInfo(item), shown, [&](ParkValues& values) {
            CEditParkDlg dialog(m_context.app, true, values.name, values.nameRod, values.type, this);
            if (m_context.exec(dialog) != QDialog::Accepted) return false;
            values.name = newName = dialog.Name();
            values.nameRod = dialog.NameRod();
            values.type = dialog.Type();
            return true;
        });
    }
    // Only a change the document reports as Changed renames the item and refreshes the list.
    if (result != EditResult::Changed) return;
    item->setText(0, vandrel::Q(NormalizeName(newName)));
    emit documentChanged();
}

void CParkTreeView::Delete() {
    QTreeWidgetItem* item = currentItem();
    const TreeObjInfo info = InfoOf(item);
    const std::string name = vandrel::S(item->text(0));
    const bool removed = info.kind == ObjectKind::ParkSystem
                             ? m_context.doc.DeleteParkSystem(info, name)
                             : m_context.doc.DeletePark(info, ParentInfo(item), name);
    if (!removed) return;
    delete item;  // the control selects another item, which goes through OnSelected
    // When no item is left to select, OnSelected is called by hand so that the current object is
    // cleared.
    if (!currentItem()) OnSelected(nullptr);
}

void CParkTreeView::Move(bool up) {
    QTreeWidgetItem* item = currentItem();
    QTreeWidgetItem* parent = item->parent();
    // IsEnabled guarantees that this neighbour exists and is of the same kind.
    QTreeWidgetItem* neighbour = parent->child(parent->indexOfChild(item) + (up ? -1 : 1));
    if (!m_context.doc.MoveObject(InfoOf(item), InfoOf(neighbour), up, ParentInfo(item))) return;
    const QString text = item->text(0);
    const TreeObjInfo info = InfoOf(item);
    // The items themselves stay in place; their texts and infos are swapped, so each position now
    // shows the other object.
    item->setText(0, neighbour->text(0));
    SetInfo(item, InfoOf(neighbour));
    neighbour->setText(0, text);
    SetInfo(neighbour, info);
    for (QTreeWidgetItem* moved : {item, neighbour}) {
        // The children stayed with their positions, so both items are emptied and refilled from
        // their elements. Only park systems receive parks again.
        qDeleteAll(moved->takeChildren());
        const xmlNodePtr element = ElementOf(moved);
        if (element && element->children && InfoOf(moved).kind == ObjectKind::ParkSystem) {
            InsertParks(moved, element);
            moved->setExpanded(true);
        }
    }
    // After the swap, the neighbour's position holds the moved object, so selecting it keeps that
    // object selected.
    setCurrentItem(neighbour);
}

}  // namespace yardbook::ui
