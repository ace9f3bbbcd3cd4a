#include "LauncherRun.h"

#include "GuiProgram.h"
#include "LauncherSteps.h"
#include "MessageBox.h"
#include "ReasonMessages.h"
#include "ResultMessages.h"
#include "UpdatePackage.h"
#include "frm_UPDATE.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_SHELL.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>

namespace launcher {

namespace {

// Whether to show windows: only for an update to apply, and only where
// windows can be shown (a service or a test without a display has none). On
// Linux the settings are read before any application object exists: the
// base folder comes from the executable's own path.
bool WantWindows() {
#if defined(Q_OS_LINUX)
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY") &&
        !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        return false;
    return !PendingUpdate().empty();
#else
    return true;
#endif
}

// Applies the pending update; a refusal is told now when it can be, else
// left for the station manager. True when the installation holds the update
// now, also when a start killed before it forgot the update had moved it in.
bool ApplyUpdate(const std::string& update, bool windows) {
    std::string reason;
    const std::string base = pub_PATH::BasePath();
    const std::string key = base + vandrel::update::kPublicKeyFile;
    if (windows) {
        vandrel::StartGuiProgram({.name = "Stelvar", .onTerminate = vandrel::OnTerminate::Default});
        frm_UPDATE window;
        // Only an update signed with the installation's key, every file of
        // it listed and unchanged, is moved in; nothing of a refused one is.
        if (window.Apply(update, base, key, reason)) return true;
        if (pub_LANG::ShowReason(1, reason, std::nullopt, true) != pub_LANG::kNoAnswer) return false;
    } else if (vandrel::update::Apply(update, base, key, reason)) {
        return true;
    }
    if (!RecordRefusedUpdate(reason)) {
        // Nobody would ever hear of it: the settings cannot be written. With
        // no window to tell it in, it goes to the error output, in the
        // language of the settings.
        if (!windows) pub_LANG::LoadLanguage();
        pub_LANG::ShowReason(1, reason, std::nullopt, true);
    }
    return false;
}

// Without a lock nobody could tell whether Stelvar already runs; the user
// is told, in the language of the settings, instead of a start that does
// nothing.
int TellNoLock(int argc, char* argv[], const std::string& lockFile) {
    QApplication app(argc, argv);
    vandrel::StartGuiProgram({.name = "Stelvar", .onTerminate = vandrel::OnTerminate::Default});
    pub_LANG::ShowMessage(2, lockFile.empty() ? "XDG_RUNTIME_DIR, ~/.cache/vandrel-runtime" : lockFile, "", true);
    return 1;
}

}  // namespace

int Run(int argc, char* argv[]) {
    // The installation is shared by the engineers of a group: what this
    // start creates (an update's files, Tmp/, the settings) stays theirs.
    pub_SHELL::ShareNewFilesWithGroup();
    const bool windows = WantWindows();
    std::unique_ptr<QCoreApplication> app =
        windows ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);

    pub_SHELL::InstanceGuard instance("Stelvar");
    switch (instance.Acquire()) {
    case pub_SHELL::InstanceLock::Acquired: break;
    case pub_SHELL::InstanceLock::HeldByOther: return 0;
    case pub_SHELL::InstanceLock::Unavailable: {
        const std::string lockFile = pub_SHELL::InstanceGuard::LockFilePath("Stelvar");
        app.reset();  // the message needs the widgets' application in its place
        return TellNoLock(argc, argv, lockFile);
    }
    }

    const std::string tmp = pub_PATH::TmpPath();
    QDir().mkpath(QString::fromStdString(tmp));

    {
        const UpdateLock lock(pub_PATH::BasePath());
        const std::string update = PendingUpdate();
        const bool applied = update.empty() || ApplyUpdate(update, windows);
        if (!update.empty()) ClearPendingUpdate();
        // A start killed while it applied an update left its private folders
        // in Tmp/; the update itself was still pending and is in now, or
        // refused, and then the installed files it had set aside go back.
        vandrel::update::RemoveUnfinishedApply(pub_PATH::BasePath(), !applied);
        EmptyTmp(tmp);
    }

    const std::string manager = pub_PATH::BasePath() + "Stationdesk" + pub_PATH::ExecutableSuffix();
    if (QFileInfo::exists(QString::fromStdString(manager)))
        vandrel::TellStartResult(pub_SHELL::StartProgram("Stationdesk", "", pub_SHELL::WindowState::Maximized),
                                 "Stationdesk");
    return 0;
}

}  // namespace launcher
