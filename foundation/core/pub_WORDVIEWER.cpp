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

#include <csignal>
#include <sstream>

namespace pub_WORDVIEWER {
namespace {

std::string PidFile() { return pub_PATH::TmpPath() + "viewer.pids"; }

bool Alive(long long pid) {
#ifdef _WIN32
    return false;
#else
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) == 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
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
    while (in >> pid) {
        if (Alive(pid)) {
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
    std::string pids;
    vandrel::ReadWholeFile(PidFile(), pids);
    pids += std::to_string(pid) + "\n";
    vandrel::WriteFileAtomic(PidFile(), pids);
    return true;
}

}  // namespace pub_WORDVIEWER
