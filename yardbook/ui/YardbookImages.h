// The pictures of the editor, drawn for it and kept as resources: the tree
// and track images by index, the toolbar's buttons, and the marks of the
// lists of the track property sheet.
#pragma once

#include <QIcon>

namespace yardbook::ui {

// 0 station, 1/2 park system, 3/4 park (not selected / selected),
// 5, 6, 7 a track of icon kind 0, 1, 2.
QIcon TreeImage(int index);
// A tree image that changes when its item is selected.
QIcon TreeImage(int normal, int selected);
// The toolbar's button of a command (129 to 133, 138).
QIcon CommandImage(int command);
// A radio mark (one choice) or a check mark, marked or not.
QIcon MarkImage(bool radio, bool marked);

}  // namespace yardbook::ui
