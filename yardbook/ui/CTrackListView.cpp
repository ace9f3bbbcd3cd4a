/*
 * Shows the tracks of the object chosen in the park tree as children of one bold root item, and
 * runs the track commands on them. Rebuild reads m_context.currentObject and loads the track list
 * document for that park, using code 0 for the station. It makes one child item per ITEM that has
 * both a code and a name. Changing the selection writes the chosen track's code into the app's
 * remembered state. Every command passes IsEnabled before Run and asks m_context.doc first,
 * changing the items only when the document reports success. Each command ends with
 * commandsChanged so that menus and buttons can ask for enablement again.
 */
#include "CTrackListView.h"

#include "CNumber.h"
#include "CParkTreeView.h"
#include "CTrackPropertySheet.h"
#include "FormTexts.h"
#include "YardbookImages.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace yardbook::ui {
namespace {

// Icon kind of an ITEM of the track list: 1 for "1" and "2", 2 for "3", else 0.
int IconKind(const xmlNode* item) {
    const std::string type = vandrel::AttrOr(item, "ICON_TYPE_CODE_REF");
    if (type == "1" || type == "2") return 1;
    if (type == "3") return 2;
    return 0;
}

}  // namespace

CTrackListView::CTrackListView(ViewContext& context, QWidget* parent) : QTreeWidget(parent), m_context(context) {
    setObjectName("lst_TRACKS");
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(16, 20));
    // Items are never renamed in place: a name changes only through the property sheet, after
    // which RefreshItem reads it back from the list.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnSelected(item); });
}

// Callers test the result for null and then show no tracks. A station passes 0 here in place of a
// park code.
vandrel::SharedDoc CTrackListView::TrackList(int parkCode) const {
    return m_context.app.ListDocument("", "EDITOR/Yardbook_TRACK_BY_PARK", "v_PARK_CODE_REF",
                                      vandrel::number::Integer(parkCode), MissingFile::Silent);
}

void CTrackListView::Rebuild() {
    {
        // The signal is blocked because clearing would emit currentItemChanged with null, and
        // OnSelected would then reset the remembered track to 0 before the restore further down
        // could use it.
        const QSignalBlocker quiet(this);
        clear();
    }
    const std::optional<TreeObjInfo> current = m_context.currentObject;
    const auto done = [this] { emit commandsChanged(); };
    // Park systems and tracks get no list, but done() still emits commandsChanged so that the
    // commands turn off for the empty view.
    if (!current || current->kind == ObjectKind::ParkSystem || current->kind == ObjectKind::Track) return done();
    const xmlNodePtr park = m_context.doc.FindObject(current->kind, current->code);
    if (!park) return done();
    // The station's root shows its type name and its name; a park's root shows its NAME_FULL
    // attribute.
    const bool station = current->kind == ObjectKind::Station;
    const std::string text = station ? m_context.doc.StationTypeName() + " " + m_context.doc.StationName()
                                     : vandrel::AttrOr(park, "NAME_FULL");
    auto* root = new QTreeWidgetItem(QStringList{vandrel::Q(text)});
    root->setIcon(0, station ? TreeImage(0) : TreeImage(3, 4));
    SetInfo(root, *current);
    QFont bold = font();
    bold.setBold(true);
    root->setFont(0, bold);
    {
        // Inserting the items and clearing the current item stay silent for the same reason as the
        // clear above: the remembered track must survive until the restore step.
        const QSignalBlocker quiet(this);
        insertTopLevelItem(0, root);
        // A park element with no child nodes gets no track list lookup, so its root stays without
        // children.
        if (park->children) {
            CYardbookApp::BusyScope busy(m_context.app);
            const vandrel::SharedDoc list = TrackList(station ? 0 : current->code);
            QList<QTreeWidgetItem*> tracks;
            // A missing list document gives an empty range, so the root shows no tracks.
            for (const xmlNode* item : list ? vandrel::Select(list.get(), "//ITEM") : std::vector<xmlNodePtr>{}) {
                const std::string code = vandrel::AttrOr(item, "CODE_OBJ");
                const std::string name = m_context.app.LangChildText(vandrel::FirstChildElement(item, "NAME"));
                // Entries lacking a code or a name in the current language are left out, so the
                // shown list can be shorter than the document's list.
                if (code.empty() || name.empty()) continue;
                auto* track = new QTreeWidgetItem(QStringList{vandrel::Q(name)});
                track->setIcon(0, TreeImage(5 + IconKind(item)));
                SetInfo(track, {ObjectKind::Track, cnumber::CInt(code)});
                tracks.append(track);
            }
            root->addChildren(tracks);
        }
        root->setExpanded(true);
        // Nothing is selected yet; because signals are still blocked, the remembered track is not
        // overwritten.
        setCurrentItem(nullptr);
    }
    // The restore happens once per request, since the flag is cleared first. Signals are live
    // again here, so OnSelected records whatever gets selected. For example, if the remembered
    // track 12 is no longer listed, the root is selected instead and the remembered track becomes
    // 0.
    if (m_context.restoreTrackPending) {
        m_context.restoreTrackPending = false;
        const int last = m_context.app.Remembered().track;
        QTreeWidgetItem* item = last > 0 ? TrackItem(last) : nullptr;
        setCurrentItem(item ? item : root);
    }
    done();
}

QTreeWidgetItem* CTrackListView::TrackItem(int code) const {
    // This is a linear search over the root's children by kind and code; it returns null when
    // there is no root or no match.
    QTreeWidgetItem* root = Root();
    for (int i = 0; root && i < root->childCount(); ++i)
        if (CParkTreeView::InfoOf(root->child(i)) == TreeObjInfo{ObjectKind::Track, code}) return root->child(i);
    return nullptr;
}

void CTrackListView::OnSelected(QTreeWidgetItem* item) {
    const TreeObjInfo info = CParkTreeView::InfoOf(item);
    // Selecting the root or nothing stores 0, so only a selected track is remembered.
    m_context.app.Remembered().track = item && info.kind == ObjectKind::Track ? info.code : 0;
    emit commandsChanged();
}

// The whole list document is read again and the entry is picked by its numeric code; for example,
// code 7 gives //ITEM[number(@CODE_OBJ)=7]. A root item, or an entry without a name text, returns
// false and leaves the item unchanged.
bool CTrackListView::RefreshItem(QTreeWidgetItem* item) {
    if (!item || !item->parent()) return false;
    const TreeObjInfo root = CParkTreeView::InfoOf(item->parent());
    const vandrel::SharedDoc list = TrackList(root.kind == ObjectKind::Station ? 0 : root.code);
    const xmlNodePtr entry =
        list ? vandrel::SelectFirst(list.get(), "//ITEM[number(@CODE_OBJ)=" +
                                                    std::to_string(CParkTreeView::InfoOf(item).code) + "]")
             : nullptr;
    const std::string name = m_context.app.LangChildText(vandrel::FirstChildElement(entry, "NAME"));
    if (name.empty()) return false;
    item->setText(0, vandrel::Q(name));
    item->setIcon(0, TreeImage(5 + IconKind(entry)));
    return true;
}

// --- commands ------------------------------------------------------------------------

bool CTrackListView::Handles(int command) const { return (command >= kAdd && command <= kDown) || command == kCalculate; }

// With no current item or no open document, every command is off. Add needs the root to be
// current; edit, delete and calculate need a track. Up and Down also need a neighbour on that
// side: the first track, at index 0, gives -1 and so cannot move up. The sibling check only runs
// when track is true, so the item's parent exists there.
bool CTrackListView::IsEnabled(int command) const {
    const QTreeWidgetItem* item = currentItem();
    if (!item || !m_context.doc.Document()) return false;
    const bool track = CParkTreeView::InfoOf(item).kind == ObjectKind::Track && item->parent();
    const auto sibling = [&](int step) {
        const QTreeWidgetItem* parent = item->parent();
        const int at = parent->indexOfChild(const_cast<QTreeWidgetItem*>(item)) + step;
        return at >= 0 && at < parent->childCount();
    };
    switch (command) {
        case kAdd: return !item->parent();
        case kEdit:
        case kDelete:
        case kCalculate: return track;
        case kUp: return track && sibling(-1);
        case kDown: return track && sibling(1);
    }
    return false;
}

void CTrackListView::Run(int command) {
    // The check is repeated here because keys and menus reach Run directly; Move relies on the
    // neighbour that this check guarantees.
    if (!IsEnabled(command)) return;
    switch (command) {
        case kAdd: AddTrack(); break;
        case kEdit: EditTrack(); break;
        case kDelete: DeleteTrack(); break;
        case kUp: Move(true); break;
        case kDown: Move(false); break;
        case kCalculate:
            // The callback can be unset, in which case Calculate does nothing.
            if (calculate) calculate(currentItem());
            break;
    }
    emit commandsChanged();
}

void CTrackListView::keyPressEvent(QKeyEvent* event) {
    // Keys that ViewKey takes are not passed on to the tree.
    if (ViewKey(*this, event)) return;
    QTreeWidget::keyPressEvent(event);
}

void CTrackListView::contextMenuEvent(QContextMenuEvent* event) {
    QPoint at;
    QTreeWidgetItem* item = ContextItem(*this, *event, at);
    if (!item) return;
    // The clicked item becomes current before the menu opens, so that IsEnabled judges the item
    // under the mouse.
    setCurrentItem(item);
    ExecCommandMenu(*this, this, m_context.app,
                    {{kAdd, "mn_ADD_TRACK", "Додати нову колію..."},
                     {kEdit, "mn_EDIT", "Редагувати..."},
                     {kDelete, "mn_DEL", "Видалити"},
                     {0, nullptr, nullptr},
                     {kUp, "mn_UP", "Перемістити вгору"},
                     {kDown, "mn_DOWN", "Перемістити вниз"},
                     {0, nullptr, nullptr},
                     {kCalculate, "mn_RUN_NZ", "Розрахувати норми закріплення"}},
                    at);
}

void CTrackListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A double click on a track edits it; on the root it keeps the tree's default handling.
    if (item && item->parent()) {
        setCurrentItem(item);
        Run(kEdit);
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CTrackListView::AddTrack() {
    const TreeObjInfo root = CParkTreeView::InfoOf(Root());
    // If the root's object is no longer in the document, no track can be added to it.
    if (!m_context.doc.FindObject(root.kind, root.code)) {
        m_context.app.Notify(34, BuiltIn::Error,
                             "Помилка при додаванні нової колії.||Не визначений об'єкт до якого додається нова колія.");
        return;
    }
    const QString caption = LangOr(m_context.app, "//FORM[@NAME='dlg_EDIT_TRACK_PROP']/CONTROL[@NAME='ADD_NEW_TRACK']",
                                   QStringLiteral("Додавання нової колії."));
    CTrackPropertySheet sheet(m_context.app, caption, CTrackInfo{}, m_context.exec, this);
    if (m_context.exec(sheet) != QDialog::Accepted) return;
    CTrackInfo record = sheet.Record();
    // The view is rebuilt from the document because the new track's code and position in the list
    // come from there.
    m_context.doc.AddTrack(root, record);
    Rebuild();
    // The park stays selected, so that the next track is added at once.
    setCurrentItem(Root());
}

void CTrackListView::EditTrack() {
    QTreeWidgetItem* item = currentItem();
    const TreeObjInfo info = CParkTreeView::InfoOf(item);
    const std::string shown = vandrel::S(item->text(0));
    QString caption = LangOr(m_context.app, "//FORM[@NAME='dlg_EDIT_TRACK_PROP']/CONTROL[@NAME='EDIT_TRACK']",
                             QStringLiteral("Редагування властивостей колії."));
    if (!shown.empty()) caption += QStringLiteral(" - ") + item->text(0);
    // The document calls back with the stored record. Returning false from the callback leaves the
    // document unchanged, and only a Changed result refreshes the item from the list.
    const EditResult result = m_context.doc.EditTrack(info, shown, [&](CTrackInfo& record) {
        CTrackPropertySheet sheet(m_context.app, caption, record, m_context.exec, this);
        if (m_context.exec(sheet) != QDialog::Accepted) return false;
        record = sheet.Record();
        return true;
    });
    if (result != EditResult::Changed) return;
    if (!RefreshItem(item))
        m_context.app.Notify(38, BuiltIn::Error, "Помилка при збереженні даних по колії '" + shown + "'.", shown);
}

void CTrackListView::DeleteTrack() {
    QTreeWidgetItem* item = currentItem();
    // The item is removed only when the document reports that the track was deleted.
    if (!m_context.doc.DeleteTrack(CParkTreeView::InfoOf(item), vandrel::S(item->text(0)))) return;
    delete item;
}

void CTrackListView::Move(bool up) {
    QTreeWidgetItem* item = currentItem();
    QTreeWidgetItem* parent = item->parent();
    // IsEnabled has already ensured that the neighbour exists on that side.
    QTreeWidgetItem* neighbour = parent->child(parent->indexOfChild(item) + (up ? -1 : 1));
    if (!m_context.doc.MoveObject(CParkTreeView::InfoOf(item), CParkTreeView::InfoOf(neighbour), up)) return;
    // The two items swap their texts, icons and data rather than moving, and the neighbour, which
    // now holds the moved track, becomes current. For example, with tracks A and B, Down on A
    // makes the first item show B and selects the second item, which shows A.
    const QString text = item->text(0);
    const QIcon icon = item->icon(0);
    const TreeObjInfo info = CParkTreeView::InfoOf(item);
    item->setText(0, neighbour->text(0));
    item->setIcon(0, neighbour->icon(0));
    SetInfo(item, CParkTreeView::InfoOf(neighbour));
    neighbour->setText(0, text);
    neighbour->setIcon(0, icon);
    SetInfo(neighbour, info);
    setCurrentItem(neighbour);
}

}  // namespace yardbook::ui
