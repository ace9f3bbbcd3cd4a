/*
 * Maps the keys of the program's images to the standard icons of the application's style. Keys are
 * matched exactly, so COPY and Copy, or PASTE and Paste, are separate entries; a key not in the
 * table gets the plain file icon.
 */
#include "Images.h"

#include <QApplication>
#include <QHash>
#include <QStyle>

namespace vandrel {

QIcon ImageIcon(const QString& key) {
    // The table is built once, on the first call, and shared by every later call; several keys map
    // to the same standard pixmap.
    static const QHash<QString, QStyle::StandardPixmap> map = {
        {"ROOT", QStyle::SP_ComputerIcon},
        {"CLOSE", QStyle::SP_DirClosedIcon},
        {"OPEN", QStyle::SP_DirOpenIcon},
        {"EDITOR_R", QStyle::SP_DesktopIcon},
        {"EDITOR", QStyle::SP_FileDialogDetailedView},
        {"CRITICAL", QStyle::SP_MessageBoxCritical},
        {"NOT_CRITICAL", QStyle::SP_MessageBoxWarning},
        {"NO_ERROR", QStyle::SP_DialogApplyButton},
        {"VERSION", QStyle::SP_FileDialogInfoView},
        {"ITEM", QStyle::SP_FileIcon},
        {"SERVER", QStyle::SP_DriveNetIcon},
        {"WORKSTATION", QStyle::SP_ComputerIcon},
        {"COPY", QStyle::SP_DriveHDIcon},
        {"IMPORT", QStyle::SP_ArrowDown},
        {"EXPORT", QStyle::SP_ArrowUp},
        {"DELETE", QStyle::SP_TrashIcon},
        {"TEST", QStyle::SP_FileDialogContentsView},
        {"UPDATE", QStyle::SP_BrowserReload},
        {"TRANSFER", QStyle::SP_FileIcon},
        {"ADD", QStyle::SP_FileDialogNewFolder},
        {"EDIT", QStyle::SP_FileDialogDetailedView},
        {"DEL", QStyle::SP_TrashIcon},
        {"UP", QStyle::SP_ArrowUp},
        {"DOWN", QStyle::SP_ArrowDown},
        {"PRINT", QStyle::SP_FileDialogContentsView},
        {"PAGE", QStyle::SP_FileIcon},
        // The act editor: items of an act and the commands of its windows.
        {"TITLE", QStyle::SP_FileDialogInfoView},
        {"TABLE", QStyle::SP_FileDialogListView},
        {"TEXT", QStyle::SP_FileIcon},
        {"NOTE", QStyle::SP_MessageBoxInformation},
        {"SAVE", QStyle::SP_DialogSaveButton},
        {"DEL_all", QStyle::SP_DialogDiscardButton},
        {"NORM", QStyle::SP_ArrowRight},
        {"Cut", QStyle::SP_DialogResetButton},
        {"Copy", QStyle::SP_FileLinkIcon},
        {"Paste", QStyle::SP_DialogOpenButton},
        {"PASTE", QStyle::SP_DialogOpenButton},
        {"CLEAR", QStyle::SP_DialogResetButton},
        {"SEL_ALL", QStyle::SP_DialogYesButton},
        {"SEL_NO", QStyle::SP_DialogNoButton},
        {"FIELD", QStyle::SP_FileDialogDetailedView},
        {"FIELD_LOCKED", QStyle::SP_BrowserStop},
    };
    // Example: ImageIcon("COPY") gives the hard-disk icon, while a key not listed, such as "XYZ",
    // gives SP_FileIcon.
    const auto it = map.find(key);
    return QApplication::style()->standardIcon(it == map.end() ? QStyle::SP_FileIcon : it.value());
}

}  // namespace vandrel
