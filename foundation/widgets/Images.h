// The pictures of the windows, by the keys the windows use ("ROOT", "CLOSE",
// "OPEN", "EDITOR", "CRITICAL", ...), drawn from the style of the desktop so
// that they fit it and need no installed files.
#pragma once

#include <QIcon>
#include <QString>

namespace vandrel {

QIcon ImageIcon(const QString& key);

}  // namespace vandrel
