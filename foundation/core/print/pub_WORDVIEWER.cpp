#include "pub_WORDVIEWER.h"

#include "Number.h"
#include "Reasons.h"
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

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#if defined(__linux__) && defined(VANDREL_HAVE_XCB)
#include <xcb/xcb.h>
#endif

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


bool HasDisplay() {
#if defined(__linux__)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

#ifdef __linux__
// The process and every process it started, as far as /proc shows them:
// LibreOffice's starter runs the office itself as its child, and the window
// belongs to that child.
std::set<long long> ProcessTree(long long root) {
    std::map<long long, std::vector<long long>> children;
    // Processes come and go while /proc is read: no error may throw.
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc", std::filesystem::directory_options::skip_permission_denied, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        const auto pid = vandrel::number::ParseInteger(entry.path().filename().string());
        if (!pid) continue;
        std::ifstream file(entry.path() / "stat");
        std::string stat;
        if (!std::getline(file, stat)) continue;
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state, parent;
        if (!(fields >> state >> parent)) continue;
        if (const auto ppid = vandrel::number::ParseInteger(parent)) children[*ppid].push_back(*pid);
    }
    std::set<long long> tree{root};
    std::vector<long long> todo{root};
    while (!todo.empty()) {
        const long long p = todo.back();
        todo.pop_back();
        for (long long c : children[p])
            if (tree.insert(c).second) todo.push_back(c);
    }
    return tree;
}
#endif

#if defined(__linux__) && defined(VANDREL_HAVE_XCB)
struct XcbClose {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbClose>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// A property of a window as bytes ("" when it has none).
std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    if (property == static_cast<xcb_atom_t>(XCB_ATOM_NONE)) return {};
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 256), nullptr), &std::free);
    if (!reply) return {};
    const int length = xcb_get_property_value_length(reply.get());
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), static_cast<std::size_t>(length));
}

// A window a person sees: mapped, or minimised (iconic) by the window
// manager. LibreOffice's start centre, which it shows once the document's
// window is closed, holds no document and does not count.
bool IsDocumentWindow(xcb_connection_t* c, xcb_window_t w, xcb_atom_t wmState) {
    const std::string wmClass = Property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    if (wmClass.find("startcenter") != std::string::npos) return false;
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &std::free);
    if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) return true;
    const std::string state = Property(c, w, wmState, wmState);
    std::uint32_t value = 0;
    if (state.size() >= sizeof value) std::memcpy(&value, state.data(), sizeof value);
    return value == 3;  // IconicState
}
#endif

// Whether the process (or a process it started) shows a window on the
// display. Without a way to see windows, a running viewer counts as shown.
bool ShowsWindow(long long pid) {
#if defined(__linux__) && defined(VANDREL_HAVE_XCB)
    if (!HasDisplay()) return false;
    XcbConnection c(xcb_connect(nullptr, nullptr));
    if (!c || xcb_connection_has_error(c.get())) return false;
    const std::set<long long> tree = ProcessTree(pid);
    const xcb_atom_t pidAtom = Atom(c.get(), "_NET_WM_PID");
    const xcb_atom_t wmState = Atom(c.get(), "WM_STATE");
    // Top-level windows are the root's children, or their children under a
    // window manager that frames them.
    std::vector<xcb_window_t> windows;
    for (xcb_screen_iterator_t s = xcb_setup_roots_iterator(xcb_get_setup(c.get())); s.rem; xcb_screen_next(&s)) {
        std::vector<xcb_window_t> level{s.data->root};
        for (int depth = 0; depth < 2; ++depth) {
            std::vector<xcb_window_t> next;
            for (xcb_window_t parent : level) {
                std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
                    xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), parent), nullptr), &std::free);
                if (!reply) continue;
                const xcb_window_t* kids = xcb_query_tree_children(reply.get());
                next.insert(next.end(), kids, kids + xcb_query_tree_children_length(reply.get()));
            }
            windows.insert(windows.end(), next.begin(), next.end());
            level = std::move(next);
        }
    }
    for (xcb_window_t w : windows) {
        const std::string owner = Property(c.get(), w, pidAtom, XCB_ATOM_CARDINAL);
        std::uint32_t value = 0;
        if (owner.size() < sizeof value) continue;
        std::memcpy(&value, owner.data(), sizeof value);
        if (tree.count(value) && IsDocumentWindow(c.get(), w, wmState)) return true;
    }
    return false;
#else
    return !StartTimeOf(pid).empty();
#endif
}

}  // namespace

ViewerMessage PublicMessageOf(const ViewerOutcome& outcome) {
    switch (outcome.result) {
        case ViewerResult::Found:
        case ViewerResult::Shown: return {};
        case ViewerResult::ViewerOpen: return {5, {}};
        case ViewerResult::NoDisplay:
            return {2, pub_LANG::ReasonText(vandrel::reason::Tagged(vandrel::reason::kViewerNoDisplay, "")) + "\r\n" +
                           outcome.detail};
        case ViewerResult::NoViewer:
        case ViewerResult::NoPackage:
        case ViewerResult::NotStarted: return {2, outcome.detail};
    }
    return {};
}

ViewerOutcome FindWordViewer() {
    const std::string configured = pub_INI::GetIni("Pub", "Viewer");
    if (!configured.empty()) {
        const QString found = QFileInfo(QString::fromStdString(configured)).isAbsolute()
                                  ? QString::fromStdString(configured)
                                  : QStandardPaths::findExecutable(QString::fromStdString(configured));
        if (!found.isEmpty() && QFileInfo(found).isExecutable()) return {ViewerResult::Found, found.toStdString()};
        return {ViewerResult::NoViewer, configured};
    }
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) return {ViewerResult::NoViewer, "LibreOffice (soffice)"};
    return {ViewerResult::Found, office.toStdString()};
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
// read-only, without offering to recover what an earlier viewer showed. A second call for a document it shows already goes to the
// running office, which brings that document's window to the front.
bool StartViewer(const std::string& viewer, const std::string& document, qint64* pid) {
    QStringList args;
    if (IsOffice(viewer)) {
        const QString profile = QString::fromStdString(pub_PATH::TmpPath()) + "viewer-profile";
        QDir().mkpath(profile);
        // The profile's address fully encoded: an installation folder with
        // blanks in its path would otherwise give LibreOffice an address it
        // cannot read, and it ends before it shows anything.
        // No document recovery: what it shows is made anew by every print,
        // and after a viewer that was killed the recovery dialog would stand
        // in front of the next document.
        args << "-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded) << "--nologo"
             << "--norestore" << "--view";
    }
    args << QString::fromStdString(document);
    return QProcess::startDetached(QString::fromStdString(viewer), args, QString::fromStdString(pub_PATH::TmpPath()), pid);
}

}  // namespace

bool IsWordViewerOpen() {
    const std::vector<Started> running = RunningViewers();
    // Only a viewer that shows a window blocks the next document: one that
    // has ended, or that runs on without a window, would otherwise refuse
    // every later print with nothing for the user to close.
    const Started* open = nullptr;
    for (const Started& viewer : running)
        if (ShowsWindow(viewer.pid)) open = &viewer;
    if (!open) return false;
    if (IsOffice(open->viewer)) StartViewer(open->viewer, open->document, nullptr);
    return true;
}

ViewerOutcome ViewerForNextDocument() {
    ViewerOutcome found = FindWordViewer();
    if (found.result == ViewerResult::Found && IsWordViewerOpen()) return {ViewerResult::ViewerOpen, {}};
    return found;
}

ViewerOutcome ShowDocument(const std::string& viewer, const std::string& document) {
    // LibreOffice needs a display to show its window; without one it would
    // run on invisibly. The document stays in Tmp/; the caller tells why.
    if (IsOffice(viewer) && !HasDisplay()) return {ViewerResult::NoDisplay, document};
    // The viewer shows the package made from the document, as the PDF is
    // made from it; the document itself stays in Tmp/ beside it.
    const std::string shown = vandrel::PackagePathFor(document);
    if (vandrel::ConvertToPackage(document, shown) != vandrel::PackageResult::Packed)
        return {ViewerResult::NoPackage, shown};
    qint64 pid = 0;
    if (!StartViewer(viewer, shown, &pid)) return {ViewerResult::NotStarted, viewer};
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
    return {ViewerResult::Shown, {}};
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
                     "--norestore", "--convert-to",
                     // Bookmarks become named destinations: the page each
                     // begins on is how a print finds where a group runs
                     // over its reserved pages.
                     "pdf:writer_pdf_Export:{\"ExportBookmarksToPDFDestination\":{\"type\":\"boolean\",\"value\":\"true\"}}",
                     "--outdir", QString::fromStdString(outFolder)};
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
    // A batch of documents takes a few seconds each on an idle machine and
    // well over a minute on a busy one; the wait is generous but bounded, so
    // that a hung office does not hang its caller.
    const int limit = 300000 + 60000 * static_cast<int>(documents.size());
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
