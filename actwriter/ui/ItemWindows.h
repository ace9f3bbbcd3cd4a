// Opening an item of the current act from the main window: the table item
// window for a table, the text item window for a text item or for the note
// under a table. Each is modal and ends before these return.
#pragma once

class QWidget;

namespace actwriter {

class cls_ITEM;

void OpenTableItem(QWidget* owner, cls_ITEM& item);
void OpenTextItem(QWidget* owner, cls_ITEM& item);

}  // namespace actwriter
