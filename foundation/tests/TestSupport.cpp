/*
 * Provides the shared helpers for the tests: a scratch installation folder that pub_PATH points at
 * until it is destroyed, a recorder that captures pub_LANG messages and answers them with a fixed
 * value, and a runner for outside tools with a time limit. On top of that runner, an Xvfb display
 * with xdotool finds and closes windows, and headless soffice turns packages into flat ODT and PDF
 * whose XML is walked for cell texts. A process-wide pair of compression bombs is built on first
 * use, and a background thread samples the peak size of a folder.
 */
#include "TestSupport.h"

#include "Cp1251.h"
#include "Xml.h"
#include "pub_PATH.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vtest {

// VANDREL_SOURCE_DIR is a macro, so every path below is rooted in the source tree the tests were
// built from.
std::string SourceDir() { return VANDREL_SOURCE_DIR; }
std::string InstallationDir() { return SourceDir() + "/installation"; }

// Binary mode keeps the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parent folders are made first, and an existing file is truncated rather than appended to.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void WriteCp1251(const std::string& path, const std::string& utf8) { WriteFile(path, vandrel::Utf8ToCp1251(utf8)); }
std::string FromCp1251(const std::string& bytes) { return vandrel::Cp1251ToUtf8(bytes); }

// Permissions are replaced, not added: true leaves read for owner, group and others with no write;
// false gives owner read and write and group read, so others lose read.
void MakeReadOnly(const std::string& path, bool readOnly) {
    using std::filesystem::perms;
    std::filesystem::permissions(path, readOnly ? perms::owner_read | perms::group_read | perms::others_read
                                                : perms::owner_read | perms::owner_write | perms::group_read);
}

// The blanks in both the temporary folder and "base with blanks" make the code under test cope
// with spaces in paths. The canonical path resolves a symlinked temp folder so later path
// comparisons match, and the trailing slash lets relative names be appended directly.
ScratchInstall::ScratchInstall(const std::string& program) : m_dir(QDir::tempPath() + "/vandrel test XXXXXX") {
    m_base = QFileInfo(m_dir.path()).canonicalFilePath().toStdString() + "/base with blanks/";
    std::filesystem::create_directories(m_base + "Data");
    std::filesystem::create_directories(m_base + "Tmp");
    pub_PATH::SetBasePath(m_base);
    pub_PATH::SetExecutableBaseName(program);
}

// pub_PATH is reset before anything else. m_dir is destroyed only after this body, so the loop
// restores write access on every entry before the folder is removed; errors are swallowed through
// ec.
ScratchInstall::~ScratchInstall() {
    pub_PATH::SetBasePath({});
    pub_PATH::SetExecutableBaseName({});
    // Read-only files must not stop the clean-up.
    std::error_code ec;
    for (auto& e : std::filesystem::recursive_directory_iterator(m_dir.path().toStdString(), ec))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
}

// Files or whole folders go to the same relative place under the base, replacing what is there.
void ScratchInstall::CopyInstalled(const std::string& relative) const {
    const auto from = std::filesystem::path(InstallationDir()) / relative;
    const auto to = std::filesystem::path(m_base) / relative;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

void ScratchInstall::Write(const std::string& relative, const std::string& bytes) const { WriteFile(m_base + relative, bytes); }
void ScratchInstall::WriteCp1251(const std::string& relative, const std::string& utf8) const {
    vtest::WriteCp1251(m_base + relative, utf8);
}

// The presenter lambda captures this, so the recorder must stay in place while installed; the
// destructor removes it before the captured pointer dangles.
MessageRecorder::MessageRecorder(int a) : answer(a) {
    pub_LANG::SetPresenter([this](const pub_LANG::Message& m) {
        messages.push_back(m);
        return answer;
    });
}

MessageRecorder::~MessageRecorder() { pub_LANG::SetPresenter(nullptr); }

// extraHeadAttrs lands inside HEAD before date_update, and stationBody goes between the STATION
// tags; lines end with CRLF.
std::string StationXml(const std::string& code, const std::string& extraHeadAttrs, const std::string& stationBody) {
    return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<DOC>\r\n<HEAD " + extraHeadAttrs +
           " date_update=\"01.02.2024 10:15\" version=\"0.9.1\"/>\r\n<STATION CODE=\"" + code +
           "\" NAME_FULL_UKR=\"Вербівка\" NAME_FULL_RUS=\"Вербовка\" TYPE_CODE_REF=\"1\" CLASS_CODE_REF=\"3\" "
           "CHAR_CODE_REF=\"2\" ROAD_CODE_REF=\"32\">" + stationBody + "</STATION>\r\n</DOC>";
}

// An empty locale keeps the inherited environment; otherwise LC_ALL is overridden for the child
// only.
ToolRun RunTool(const QString& program, const QStringList& args, const QString& locale, int timeoutMs,
                const std::string& input) {
    QProcess p;
    if (!locale.isEmpty()) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("LC_ALL", locale);
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    ToolRun r;
    // Input is written only once the start is confirmed, within the same time limit.
    if (!input.empty() && p.waitForStarted(timeoutMs)) p.write(input.data(), static_cast<qint64>(input.size()));
    // A tool that reads its standard input finds its end instead of waiting for ever.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        // On timeout the child is killed and the ToolRun is returned as constructed, with no
        // output read.
        return r;
    }
    // A crash gives -1, so it never passes for a clean exit code.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

// DISPLAY and whether it was set at all are saved so the destructor can restore or unset it
// exactly.
VirtualDisplay::VirtualDisplay()
    : m_xvfb(new QProcess), m_oldDisplay(qgetenv("DISPLAY")), m_hadDisplay(qEnvironmentVariableIsSet("DISPLAY")) {
    // Xvfb picks a free display itself and writes its number to standard
    // output: no fixed number that another run could hold.
    m_xvfb->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    // If Xvfb does not start, or no number arrives, m_name stays empty and DISPLAY is not touched.
    if (!m_xvfb->waitForStarted(10000)) return;
    QByteArray number;
    // Up to 300 waits of 100 ms, about 30 seconds, until a full line arrives.
    for (int i = 0; i < 300 && !number.contains('\n'); ++i) {
        m_xvfb->waitForReadyRead(100);
        number += m_xvfb->readAllStandardOutput();
    }
    if (!number.contains('\n')) return;
    // An output of "99\n" becomes ":99".
    m_name = ":" + QString::fromLatin1(number.trimmed());
    qputenv("DISPLAY", m_name.toLatin1());
}

// DISPLAY is restored first; Xvfb gets five seconds to exit on terminate before it is killed.
VirtualDisplay::~VirtualDisplay() {
    if (m_hadDisplay) qputenv("DISPLAY", m_oldDisplay);
    else qunsetenv("DISPLAY");
    m_xvfb->terminate();
    if (!m_xvfb->waitForFinished(5000)) m_xvfb->kill();
    m_xvfb->waitForFinished(2000);
    delete m_xvfb;
}

// Searches up to seconds*2+1 times, 500 ms apart, returning on the first non-empty result. With
// seconds 0 there is one search and no sleep; the output is whitespace-separated window ids.
std::vector<std::string> VirtualDisplay::WaitForWindows(const std::string& windowClass, int seconds) const {
    std::vector<std::string> windows;
    for (int waited = 0; waited <= seconds * 2 && windows.empty(); ++waited) {
        if (waited) QThread::msleep(500);
        const ToolRun found = RunTool("xdotool", {"search", "--onlyvisible", "--class", QString::fromStdString(windowClass)});
        std::istringstream ids(found.out);
        for (std::string id; ids >> id;) windows.push_back(id);
    }
    return windows;
}

// Each round focuses the first window, sends ctrl+w and waits up to 5 seconds (10 × 500 ms) for
// the class to vanish. seconds/5+1 rounds run, so 20 gives five. The result is empty once no
// window is left, else the names of those still open, concatenated.
std::string VirtualDisplay::CloseWindows(const std::string& windowClass, int seconds) const {
    for (int pressed = 0; pressed * 5 <= seconds; ++pressed) {
        const std::vector<std::string> shown = WaitForWindows(windowClass, 0);
        if (shown.empty()) return {};
        // A window that goes away meanwhile would keep --sync waiting.
        RunTool("xdotool", {"windowfocus", "--sync", QString::fromStdString(shown.front())}, {}, 5000);
        RunTool("xdotool", {"key", "--clearmodifiers", "ctrl+w"}, {}, 5000);
        for (int i = 0; i < 10 && !WaitForWindows(windowClass, 0).empty(); ++i) QThread::msleep(500);
    }
    std::string left;
    for (const std::string& id : WaitForWindows(windowClass, 0))
        left += RunTool("xdotool", {"getwindowname", QString::fromStdString(id)}).out;
    return left;
}

void EndViewers(const ScratchInstall& install) {
    // A missing pid file reads as empty, so nothing is killed.
    std::istringstream lines(ReadFile(install.Path("Tmp/viewer.pids")));
    for (std::string line; std::getline(lines, line);) {
        const std::string pid = line.substr(0, line.find('\t'));
        // Only the text before the first tab counts, and it must be all digits.
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // The starter's children first (the office itself), then the starter.
        RunTool("pkill", {"-TERM", "-P", QString::fromStdString(pid)});
        RunTool("kill", {"-TERM", QString::fromStdString(pid)});
    }
}

namespace {

// Matches the local name only, ignoring the namespace prefix. The attribute node is passed to
// NodeText for its value, which is copied only when asked for.
bool OdfAttr(const xmlNode* node, const char* localName, std::string* value = nullptr) {
    for (const xmlAttr* a = node->properties; a; a = a->next) {
        if (!xmlStrEqual(a->name, BAD_CAST localName)) continue;
        if (value) *value = vandrel::NodeText(reinterpret_cast<const xmlNode*>(a));
        return true;
    }
    return false;
}

// The text of an ODF element with a blank for every paragraph end, space
// mark, tab and line break.
void Collect(const xmlNode* node, std::string& text) {
    for (const xmlNode* n = node->children; n; n = n->next) {
        if (n->type == XML_TEXT_NODE && n->content) text += reinterpret_cast<const char*>(n->content);
        if (n->type != XML_ELEMENT_NODE) continue;
        const std::string name = reinterpret_cast<const char*>(n->name);
        // A space mark with a count still adds one blank; CellText would collapse several into one
        // anyway.
        if (name == "s" || name == "tab" || name == "line-break") text += ' ';
        Collect(n, text);
        if (name == "p" || name == "h") text += ' ';
    }
}

// For example, "  Ab<U+00AD> c\n" loses the soft hyphen to give "  Ab c\n". Leading blanks are
// skipped while out is empty, and the trailing newline becomes a blank that is then popped,
// leaving "Ab c".
std::string CellText(const xmlNode* node) {
    std::string text, out;
    Collect(node, text);
    // Soft hyphens (U+00AD) go; every run of white space is one blank.
    for (std::size_t at; (at = text.find("\xC2\xAD")) != std::string::npos;) text.erase(at, 2);
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Siblings are looped over and children recursed into, carrying the nearest enclosing table-row.
// Cells of nested tables are therefore collected as well.
void Walk(const xmlNode* node, const xmlNode* row, OfficeView& view) {
    for (const xmlNode* n = node; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const std::string name = reinterpret_cast<const char*>(n->name);
        const xmlNode* inRow = name == "table-row" ? n : row;
        if (name == "table-cell") {
            const std::string text = CellText(n);
            std::string span;
            // A span of "1" or a missing attribute means the cell is not spanned and is not
            // recorded.
            if (OdfAttr(n, "number-rows-spanned", &span) && span != "1") view.rowSpanned.push_back(text);
            if (OdfAttr(n, "number-columns-spanned", &span) && span != "1") view.columnSpanned.push_back(text);
            view.cells.push_back(text);
        } else if (name == "line") {
            // A drawn line records the text of its enclosing row, or an empty string outside any
            // row.
            view.lineRows.push_back(inRow ? CellText(inRow) : std::string());
        }
        Walk(n->children, inRow, view);
    }
}

// A fresh profile folder keeps user settings and recovery out of the run, and all packages convert
// in one call. True means only that soffice finished within kOfficeToolTimeoutMs; the exit code is
// not checked.
bool OfficeConverts(const QString& profile, const std::vector<std::string>& packages, const char* format,
                    const std::string& outFolder) {
    QStringList args{"-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(), "--headless",
                     "--norestore", "--convert-to", format, "--outdir", QString::fromStdString(outFolder)};
    for (const std::string& p : packages) args << QString::fromStdString(p);
    QProcess office;
    office.start("soffice", args);
    if (office.waitForFinished(kOfficeToolTimeoutMs)) return true;
    office.kill();
    office.waitForFinished();
    return false;
}

}  // namespace

int PdfPages(const std::string& pdf) {
    QProcess p;
    p.start("pdfinfo", {QString::fromStdString(pdf)});
    p.waitForFinished(60000);
    const std::string info = p.readAllStandardOutput().toStdString();
    const std::size_t at = info.find("Pages:");
    // atoi skips the padding after the label, so "Pages:          3" gives 3. A failed pdfinfo or
    // a missing line gives 0.
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

std::vector<OfficeView> OpenInFreshOffice(const std::vector<std::string>& packages, const std::string& outFolder) {
    std::vector<OfficeView> views(packages.size());
    QTemporaryDir profile;
    // Both conversions share the one profile. If either fails, every view is returned as
    // constructed.
    if (!OfficeConverts(profile.path(), packages, "fodt", outFolder) ||
        !OfficeConverts(profile.path(), packages, "pdf", outFolder))
        return views;
    for (std::size_t i = 0; i < packages.size(); ++i) {
        // completeBaseName drops only the last suffix, so "dir/b.report.odt" yields
        // "b.report.fodt" and "b.report.pdf".
        const std::string base = outFolder + "/" + QFileInfo(QString::fromStdString(packages[i])).completeBaseName().toStdString();
        const std::string file = base + ".fodt";
        views[i].pages = PdfPages(base + ".pdf");
        // Keeping blanks preserves white-space text nodes inside cells. A flat file that fails to
        // parse leaves file empty and only pages set.
        const vandrel::XmlDoc doc = vandrel::ParseXmlFile(file, vandrel::ParseOptions{vandrel::Blanks::Keep});
        if (!doc) continue;
        views[i].file = file;
        Walk(xmlDocGetRootElement(doc.get()), nullptr, views[i]);
    }
    return views;
}

// Built once on the first call, as a function-local static whose temporary folder lives until
// program exit. A bomb that could not be made leaves its field as constructed.
const ZeroBombs& Bombs() {
    struct Made {
        QTemporaryDir dir{QDir::tempPath() + "/vandrel bombs XXXXXX"};
        ZeroBombs bombs;
        Made() {
            const std::string folder = dir.path().toStdString();
            // The zeros come from a sparse file: no room on the disk, and
            // the archiver reads them as fast as it packs them. Long matches
            // and the fast mode pack 2 GiB of zeros in seconds.
            {
                // The stream closes at the end of the block, before resize_file extends the empty
                // file to kBombBytes.
                std::ofstream(folder + "/zeros", std::ios::binary | std::ios::trunc);
            }
            std::filesystem::resize_file(folder + "/zeros", kBombBytes);
            QProcess p;
            p.setWorkingDirectory(dir.path());
            // The working folder makes the archive hold the plain name "zeros".
            p.start(VANDREL_ARCHIVER, {"a", "-t7z", "-m0=LZMA2:d=1m:fb=273:a=0", "bomb.7z", "zeros"});
            const bool packed = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            // The zeros file goes whether or not packing succeeded.
            std::filesystem::remove(folder + "/zeros");
            if (packed) bombs.sevenZip = folder + "/bomb.7z";
            // Gzip members follow one another in one file: a member of 1 MiB
            // of zeros, 2048 times over. The trailer of the last, which is
            // what a reader of the sizes looks at, then claims 100 bytes.
            QByteArray member;
            {
                QProcess gz;
                gz.start("gzip", {"-9", "-c"});
                gz.write(QByteArray(1024 * 1024, '\0'));
                gz.closeWriteChannel();
                if (gz.waitForFinished(60000) && gz.exitCode() == 0) member = gz.readAllStandardOutput();
            }
            // More than eight bytes ensures the member has a gzip trailer to overwrite. With
            // kBombBytes of 2 GiB the loop appends 2048 copies.
            if (member.size() > 8) {
                std::string bytes;
                for (std::uint64_t i = 0; i < kBombBytes / (1024 * 1024); ++i) bytes.append(member.constData(), member.size());
                // The last four bytes of a gzip member are the uncompressed size, little-endian,
                // so these bytes read as 100.
                const unsigned char claimed[4] = {100, 0, 0, 0};
                bytes.replace(bytes.size() - 4, 4, reinterpret_cast<const char*>(claimed), 4);
                WriteFile(folder + "/bomb.gz", bytes);
                bombs.gzip = folder + "/bomb.gz";
            }
        }
    };
    static const Made made;
    return made.bombs;
}

FolderSampler::FolderSampler(std::string folder) : m_folder(std::move(folder)) {
    // The thread captures this and samples every 5 ms until m_done is set, so Stop must run before
    // the members go away.
    m_thread = std::thread([this] {
        while (!m_done) {
            Sample();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

FolderSampler::~FolderSampler() { Stop(); }

// Sums regular-file sizes. An iteration error ends the walk early with a partial total, a file
// whose size cannot be read is skipped, and a missing folder gives 0.
void FolderSampler::Sample() {
    std::uint64_t total = 0;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code ignored;
        if (it->is_regular_file(ignored)) {
            const auto size = it->file_size(ignored);
            if (!ignored) total += size;
        }
    }
    if (total > m_most) m_most = total;
    ++m_samples;
}

// Only the first call joins and takes a final sample after the thread has ended, catching the size
// at the finish. Later calls just return the peak.
std::uint64_t FolderSampler::Stop() {
    if (m_thread.joinable()) {
        m_done = true;
        m_thread.join();
        Sample();
    }
    return m_most;
}

}  // namespace vtest
