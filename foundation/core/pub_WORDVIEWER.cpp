#include "pub_WORDVIEWER.h"

#include "TextFile.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <fstream>
#include <sstream>

namespace pub_WORDVIEWER {
namespace {

std::string PidFile() { return pub_PATH::TmpPath() + "viewer.pids"; }

// What tells a process apart from a later one that got the same id: its
// start time since boot, in clock ticks ("" when no live process has the id;
// a zombie has ended too).
std::string StartTimeOf(long long pid) {
#ifdef __linux__
    if (pid <= 0) return {};
    // Files of /proc tell no size, so they are read as a stream.
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat)) return {};
    // The name in parentheses may hold blanks; the fields after it do not.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field, state;
    fields >> state;
    if (state == "Z" || state == "X") return {};
    // Fields 4 to 21 lie between the state and the start time.
    for (int i = 4; i <= 22 && fields >> field; ++i) {
        if (i == 22) return field;
    }
    return {};
#else
    (void)pid;
    return {};
#endif
}

}  // namespace

std::string FindWordViewer() {
    const std::string configured = pub_INI::GetIni("Pub", "Viewer");
    if (!configured.empty()) {
        const QString found = QFileInfo(QString::fromStdString(configured)).isAbsolute()
                                  ? QString::fromStdString(configured)
                                  : QStandardPaths::findExecutable(QString::fromStdString(configured));
        if (!found.isEmpty() && QFileInfo(found).isExecutable()) return found.toStdString();
        pub_LANG::ShowMessage(2, configured, "", true);
        return {};
    }
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        pub_LANG::ShowMessage(2, "LibreOffice (soffice)", "", true);
        return {};
    }
    return office.toStdString();
}

bool IsWordViewerOpen() {
    std::string data;
    if (!vandrel::ReadWholeFile(PidFile(), data)) return false;
    std::istringstream in(data);
    long long pid = 0;
    std::string started;
    while (in >> pid >> started) {
        if (StartTimeOf(pid) == started) {
            pub_LANG::ShowMessage(5, "", "", true);
            return true;
        }
    }
    return false;
}

bool ShowDocument(const std::string& viewer, const std::string& document) {
    QStringList args;
    if (QFileInfo(QString::fromStdString(viewer)).fileName().startsWith(QLatin1String("soffice"))) {
        const QString profile = QString::fromStdString(pub_PATH::TmpPath()) + "viewer-profile";
        QDir().mkpath(profile);
        args << "-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString() << "--nologo" << "--view";
    }
    args << QString::fromStdString(document);
    qint64 pid = 0;
    if (!QProcess::startDetached(QString::fromStdString(viewer), args, QString::fromStdString(pub_PATH::TmpPath()), &pid))
        return false;
    // Only the viewers still running are kept, each with its start time, so
    // that an id the system gives to another process later is not taken for
    // the viewer.
    std::string data, kept;
    vandrel::ReadWholeFile(PidFile(), data);
    std::istringstream in(data);
    long long old = 0;
    std::string started;
    while (in >> old >> started)
        if (StartTimeOf(old) == started) kept += std::to_string(old) + " " + started + "\n";
    const std::string now = StartTimeOf(pid);
    if (!now.empty()) kept += std::to_string(pid) + " " + now + "\n";
    vandrel::WriteFileAtomic(PidFile(), kept);
    return true;
}

}  // namespace pub_WORDVIEWER
