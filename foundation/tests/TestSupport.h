// Helpers of the tests: scratch installation folders, files in windows-1251,
// and a recorder of the messages a program shows.
#pragma once

#include "pub_LANG.h"

#include <QStringList>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace vtest {

std::string SourceDir();        // the repository
std::string InstallationDir();  // installation/ of the repository

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// Writes UTF-8 text converted to windows-1251.
void WriteCp1251(const std::string& path, const std::string& utf8);
std::string FromCp1251(const std::string& bytes);
void MakeReadOnly(const std::string& path, bool readOnly = true);

// A fresh installation folder whose path holds blanks, made the base folder
// of this process for the lifetime of the object (program name `program`).
class ScratchInstall {
public:
    explicit ScratchInstall(const std::string& program = "Stationdesk");
    ~ScratchInstall();
    const std::string& Base() const { return m_base; }  // ends with "/"
    std::string Path(const std::string& relative) const { return m_base + relative; }
    // Copies a file or folder of installation/ into the same place here.
    void CopyInstalled(const std::string& relative) const;
    void Write(const std::string& relative, const std::string& bytes) const;
    void WriteCp1251(const std::string& relative, const std::string& utf8) const;

private:
    QTemporaryDir m_dir;
    std::string m_base;
};

// Answers messages instead of a message box and keeps what they said.
class MessageRecorder {
public:
    explicit MessageRecorder(int answer = pub_LANG::kOk);
    ~MessageRecorder();
    std::vector<pub_LANG::Message> messages;
    int answer;
};

// A tool run to its end: exit code (-1 when it crashed or did not end within
// its time, a minute unless given), standard output and standard error.
struct ToolRun {
    int exitCode = -1;
    std::string out, err;
};
// Runs a command-line tool to its end; `locale`, when given, becomes its
// LC_ALL; `input` is its standard input, which ends after it.
ToolRun RunTool(const QString& program, const QStringList& args, const QString& locale = {}, int timeoutMs = 60000,
                const std::string& input = {});
// The time a tool that lays documents out with LibreOffice is given: office
// start-ups are slow on a busy machine.
inline constexpr int kOfficeToolTimeoutMs = 600000;

// The number of pages of a PDF as pdfinfo reads it; 0 when it cannot.
int PdfPages(const std::string& pdf);

// What an office program shows of a printable package (.docx) when it opens
// it with a fresh profile: LibreOffice converts it, with no setting of ours,
// to flat ODF, read back here.
struct OfficeView {
    std::string file;  // the flat ODF written
    int pages = 0;     // the pages of the PDF LibreOffice makes of it
    // Texts (soft hyphens and line breaks dropped, blanks joined) of the
    // table cells that span more than one row, of the cells that span more
    // than one column, and of every cell, in document order.
    std::vector<std::string> rowSpanned, columnSpanned, cells;
    // Drawn lines, each with the text of the table row it stands in ("" for
    // one outside tables).
    std::vector<std::string> lineRows;
};
// Converts the packages into `outFolder` with LibreOffice in a fresh profile,
// once to flat ODF and once to PDF; an empty view (no file) for one that did
// not convert.
std::vector<OfficeView> OpenInFreshOffice(const std::vector<std::string>& packages, const std::string& outFolder);

// An X display of the test's own (Xvfb), set as DISPLAY while it lives, for
// the viewer's real windows. Available() is false when Xvfb is missing or
// did not start; the test is then skipped.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    bool Available() const { return !m_name.isEmpty(); }
    // Ids of the visible windows whose class contains `windowClass`, as
    // xdotool finds them; waits up to `seconds` for at least one.
    std::vector<std::string> WaitForWindows(const std::string& windowClass, int seconds) const;
    // Closes the visible windows of `windowClass` as a person does, with
    // Ctrl+W on each (the focus on it, the key pressed and released on the
    // display), pressing again on whatever is still shown, for up to
    // `seconds`. A window that appears meanwhile is closed too: LibreOffice
    // may restart itself on the first start in a new profile and show its
    // document in a new window. Returns the titles of the windows left, one
    // per line; empty when none is.
    std::string CloseWindows(const std::string& windowClass, int seconds) const;

private:
    QProcess* m_xvfb;
    QString m_name;
    QByteArray m_oldDisplay;
    bool m_hadDisplay;
};

// Ends the viewers the installation's Tmp/viewer.pids lists (and what they
// started): a test's own LibreOffice must not outlive it.
void EndViewers(const ScratchInstall& install);

// A small station document in its on-disk form, with HEAD and STATION.
std::string StationXml(const std::string& code, const std::string& extraHeadAttrs = "pr_locked=\"0\"",
                       const std::string& stationBody = "");

// Archives that unpack to 2 GiB of zeros, made the first time a test program
// asks for them, in a temporary folder that goes when the program ends:
// `sevenZip`, a 7z of a few hundred kilobytes whose one member "zeros" is
// the 2 GiB (and its listing says so), and `gzip`, about 2 MB of gzip that
// inflates to the 2 GiB while its trailer claims 100 bytes. Empty paths
// when they could not be made.
struct ZeroBombs {
    std::string sevenZip;
    std::string gzip;
};
const ZeroBombs& Bombs();
inline constexpr std::uint64_t kBombBytes = 2ull * 1024 * 1024 * 1024;
// The SHA-256 of those 2 GiB of zeros.
inline constexpr const char* kBombSha256 = "a7c744c13cc101ed66c29f672f92455547889cc586ce6d44fe76ae824958ea51";

// Reads the total size of the regular files below a folder every 5 ms on a
// thread of its own, from construction to Stop(), and keeps the largest.
class FolderSampler {
public:
    explicit FolderSampler(std::string folder);
    ~FolderSampler();
    FolderSampler(const FolderSampler&) = delete;
    FolderSampler& operator=(const FolderSampler&) = delete;
    // Stops sampling; the largest total seen (sampled once more at the end).
    std::uint64_t Stop();
    int Samples() const { return m_samples; }

private:
    void Sample();
    std::string m_folder;
    std::atomic<bool> m_done{false};
    std::atomic<std::uint64_t> m_most{0};
    std::atomic<int> m_samples{0};
    std::thread m_thread;
};

}  // namespace vtest
