// The one place where Actwriter's windows open a modal window. A test
// replaces the runner to drive the window it is given (and answer it)
// instead of waiting for a user.
#pragma once

#include <functional>

class QDialog;

namespace actwriter {

using ModalRunner = std::function<int(QDialog&)>;

// Runs `dialog` modally (exec(), or the installed runner) and returns its
// result code.
int RunModal(QDialog& dialog);
// Installs a runner; an empty one restores exec(). Returns the previous one.
ModalRunner SetModalRunner(ModalRunner runner);

}  // namespace actwriter
