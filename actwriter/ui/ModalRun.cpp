/*
 * Keeps one runner for the whole process, made on first use and swapped by SetModalRunner;
 * RunModal routes every modal window through it.
 */
#include "ModalRun.h"

#include <QDialog>

namespace actwriter {

namespace {
ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
    // An empty std::function tests false, so exec() runs whenever no runner is installed.
    if (Runner()) return Runner()(dialog);
    return dialog.exec();
}

ModalRunner SetModalRunner(ModalRunner runner) {
    ModalRunner old = std::move(Runner());
    Runner() = std::move(runner);
    return old;
}

}  // namespace actwriter
