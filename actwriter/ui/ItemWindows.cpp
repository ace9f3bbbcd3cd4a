/*
 * Builds an item's window under a wait cursor that lasts only while the window is constructed,
 * then runs it modally through RunModal so a test runner can drive it.
 */
#include "ItemWindows.h"

#include "ModalRun.h"
#include "cls_ITEM.h"
#include "frm_TABLE.h"
#include "frm_TEXT.h"

#include "WaitCursor.h"

#include <optional>

namespace actwriter {

void OpenTableItem(QWidget* owner, cls_ITEM& item) {
    std::optional<vandrel::WaitCursor> wait(std::in_place);
    frm_TABLE window(item, owner);
    // The wait cursor ends before the modal run, so the user never sees it while the window waits
    // for input.
    wait.reset();
    RunModal(window);
}

void OpenTextItem(QWidget* owner, cls_ITEM& item) {
    std::optional<vandrel::WaitCursor> wait(std::in_place);
    // The second argument is true when the item is a table, which is the case where the text
    // window is opened for a table's note.
    frm_TEXT window(item, item.ItemType() == cls_ITEM::Type::Table, owner);
    wait.reset();
    RunModal(window);
}

}  // namespace actwriter
