#include "pub_WORDVIEWER.h"

#include "Number.h"
#include "TextFile.h"
#include "WordPackage.h"
#include "pub_INI.h"
#include "pub_LANG.h"
#include "pub_PATH.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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
    std::ifstream file("/proc/" + vandrel::number::Integer(pid) + "/stat");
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

namespace {

// A viewer the workstation started: its process, the process's start time,
// the viewer program and the document it shows. Kept one to a line, the
// fields separated by tabs, in Tmp/, so that every program of the
// installation sees the viewers of the others.
struct Started {
    long long pid = 0;
    std::string start, viewer, document;
};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find('\t', from)) != std::string::npos; from = at + 1)
        fields.push_back(line.substr(from, at - from));
    fields.push_back(line.substr(from));
    return fields;
}

// The viewers that still run; a line of another form, or of a process that
// has ended (whatever process got its id since), does not count.
std::vector<Started> RunningViewers() {
    std::vector<Started> running;
    std::string data;
    if (!vandrel::ReadWholeFile(PidFile(), data)) return running;
    std::istringstream in(data);
    for (std::string line; std::getline(in, line);) {
        const auto fields = SplitTabs(line);
        if (fields.size() != 4) continue;
        const auto pid = vandrel::number::ParseInteger(fields[0]);
        if (!pid || fields[1].empty() || StartTimeOf(*pid) != fields[1]) continue;
        running.push_back({*pid, fields[1], fields[2], fields[3]});
    }
    return running;
}

bool IsOffice(const std::string& viewer) {
    return QFileInfo(QString::fromStdString(viewer)).fileName().startsWith(QLatin1String("soffice"));
}

// LibreOffice in the viewer's own profile under Tmp/, showing `document`
// read-only. A second call for a document it shows already goes to the
// running office, which brings that document's window to the front.
bool StartViewer(const std::string& viewer, const std::string& document, qint64* pid) {
    QStringList args;
    if (IsOffice(viewer)) {
        const QString profile = QString::fromStdString(pub_PATH::TmpPath()) + "viewer-profile";
        QDir().mkpath(profile);
        args << "-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString() << "--nologo" << "--view";
    }
    args << QString::fromStdString(document);
    return QProcess::startDetached(QString::fromStdString(viewer), args, QString::fromStdString(pub_PATH::TmpPath()), pid);
}

}  // namespace

bool IsWordViewerOpen() {
    const std::vector<Started> running = RunningViewers();
    if (running.empty()) return false;
    pub_LANG::ShowMessage(5, "", "", true);
    const Started& last = running.back();
    if (IsOffice(last.viewer)) StartViewer(last.viewer, last.document, nullptr);
    return true;
}

bool ShowDocument(const std::string& viewer, const std::string& document) {
    // The viewer shows the package made from the document, as the PDF is
    // made from it; the document itself stays in Tmp/ beside it.
    const std::string shown = vandrel::PackagePathFor(document);
    if (vandrel::ConvertToPackage(document, shown) != vandrel::PackageResult::Packed) return false;
    qint64 pid = 0;
    if (!StartViewer(viewer, shown, &pid)) return false;
    // Only the viewers still running are kept, each with its start time, so
    // that an id the system gives to another process later is not taken for
    // the viewer.
    std::vector<Started> viewers = RunningViewers();
    const std::string now = StartTimeOf(pid);
    if (!now.empty()) viewers.push_back({pid, now, viewer, shown});
    std::string data;
    for (const Started& v : viewers)
        data += vandrel::number::Integer(v.pid) + "\t" + v.start + "\t" + v.viewer + "\t" + v.document + "\n";
    vandrel::WriteFileAtomic(PidFile(), data);
    return true;
}

PdfResult ConvertToPdf(const std::vector<std::string>& documents, const std::string& outFolder, std::string* error) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        if (error) *error = "LibreOffice (soffice) is not on the PATH";
        return PdfResult::NoOffice;
    }
    if (documents.empty()) return PdfResult::Converted;
    // A fresh profile: nothing but LibreOffice's own import of the package.
    QTemporaryDir profile, packages;
    if (!profile.isValid() || !packages.isValid()) {
        if (error) *error = "no temporary folder for the conversion";
        return PdfResult::Failed;
    }
    QDir().mkpath(QString::fromStdString(outFolder));
    QStringList args{"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                     "--norestore", "--convert-to", "pdf:writer_pdf_Export", "--outdir", QString::fromStdString(outFolder)};
    for (std::size_t i = 0; i < documents.size(); ++i) {
        const QString base = QFileInfo(QString::fromStdString(documents[i])).completeBaseName();
        // A PDF left from an earlier run must not pass for this one.
        QFile::remove(QString::fromStdString(outFolder) + "/" + base + ".pdf");
        // Each package in a folder of its own, so that documents of one
        // name in different folders do not meet.
        const QString folder = packages.path() + "/" + QString::number(i);
        QDir().mkpath(folder);
        const std::string docx = (folder + "/" + base + ".docx").toStdString();
        std::string why;
        if (vandrel::ConvertToPackage(documents[i], docx, &why) != vandrel::PackageResult::Packed) {
            if (error) *error = "no package of " + documents[i] + ": " + why;
            return PdfResult::Failed;
        }
        args << QString::fromStdString(docx);
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(office, args);
    // A batch of documents takes a few seconds each, and an office start on
    // a busy machine well over a minute; the wait is generous but bounded,
    // so that a hung office does not hang its caller.
    const int limit = 180000 + 20000 * static_cast<int>(documents.size());
    if (!process.waitForStarted() || !process.waitForFinished(limit)) {
        process.kill();
        process.waitForFinished();
        if (error) *error = "LibreOffice did not finish the conversion";
        return PdfResult::Failed;
    }
    for (const std::string& d : documents) {
        const QString pdf = QString::fromStdString(outFolder) + "/" + QFileInfo(QString::fromStdString(d)).completeBaseName() + ".pdf";
        if (!QFileInfo::exists(pdf)) {
            if (error) *error = "no PDF of " + d + ": " + process.readAll().trimmed().toStdString();
            return PdfResult::Failed;
        }
    }
    return PdfResult::Converted;
}

}  // namespace pub_WORDVIEWER
