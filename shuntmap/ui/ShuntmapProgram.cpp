#include "ShuntmapProgram.h"

#include "CMainFrame.h"
#include "FormTexts.h"
#include "MessageBox.h"
#include "pub_SHELL.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <atomic>
#include <csignal>

namespace shuntmap {
namespace {

std::atomic<bool> g_endRequested{false};

extern "C" void RequestEnd(int) { g_endRequested = true; }

}  // namespace

int RunShuntmap(const QStringList& arguments) {
    vandrel::InstallMessageBoxPresenter();
    // Asked by the system to end (a session that closes), the editor closes
    // its window as the user would, which releases the lock; a request that
    // comes while the document opens is kept until the window runs.
    std::signal(SIGTERM, RequestEnd);
    CShuntmapApp app;
    CShuntmapDoc doc(app, arguments.isEmpty() ? std::string() : vandrel::S(arguments.first()));
    if (doc.Start() != StartResult::Ready) return 1;

    CMainFrame window(app, doc);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &window, [&window] {
        if (g_endRequested.exchange(false)) window.close();
    });
    watch.start(200);

    if (qgetenv(pub_SHELL::kWindowStateVariable) == "normal") {
        window.show();
    } else {
        // Without a window manager "maximised" means nothing; the screen's
        // free area stands in for it.
        if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
        window.showMaximized();
    }
    const int code = QApplication::exec();
    doc.Close();
    return code;
}

}  // namespace shuntmap
