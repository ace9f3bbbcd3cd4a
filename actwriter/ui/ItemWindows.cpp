#include "ItemWindows.h"

#include "ModalRun.h"
#include "cls_ITEM.h"
#include "frm_TABLE.h"
#include "frm_TEXT.h"

#include <QApplication>

namespace actwriter {

void OpenTableItem(QWidget* owner, cls_ITEM& item) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frm_TABLE window(item, owner);
    QApplication::restoreOverrideCursor();
    RunModal(window);
}

void OpenTextItem(QWidget* owner, cls_ITEM& item) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frm_TEXT window(item, item.ItemType() == cls_ITEM::Type::Table, owner);
    QApplication::restoreOverrideCursor();
    RunModal(window);
}

}  // namespace actwriter
