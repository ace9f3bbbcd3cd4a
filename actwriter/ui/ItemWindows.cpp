#include "ItemWindows.h"

namespace actwriter {

void OpenTableItem(QWidget*, cls_ITEM&) {}
void OpenTextItem(QWidget*, cls_ITEM&) {}

}  // namespace actwriter
