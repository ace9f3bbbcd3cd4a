/*
 * Turns command lines into a program plus argument list, runs installed programs and archiver
 * commands through QProcess, and guards single instances with a lock file. Every waiting run goes
 * through the one Run helper, which sets input, output channels and working directory, waits
 * without a time limit and maps the outcome to an exit code; the public runners only choose its
 * output mode. The archiver commands take ArchiverPath at each call, and the lock's name depends
 * on BasePath through InstallationKey.
 */
#include "pub_SHELL.h"

#include "pub_PATH.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace pub_SHELL {
namespace {

QStringList ToQt(const std::vector<std::string>& v) {
    QStringList out;
    for (const auto& s : v) out << QString::fromStdString(s);
    return out;
}

std::string Quoted(const std::string& s) { return QuoteChar() + s + QuoteChar(); }

}  // namespace

std::string CommandLine::Text() const {
    auto piece = [](const std::string& s) {
        // An empty piece is quoted so it still shows, and so is one with a blank, tab or
        // apostrophe: program "a b" comes out enclosed in QuoteChar.
        return s.empty() || s.find_first_of(" \t'") != std::string::npos ? Quoted(s) : s;
    };
    std::string text = piece(program);
    for (const auto& a : arguments) text += " " + piece(a);
    return text;
}

std::vector<std::string> CommandLine::Split(const std::string& text) {
    std::vector<std::string> pieces;
    std::string current;
    bool inQuote = false, any = false;
    for (char c : text) {
        // A quote toggles quoting and marks the piece as present, so "" alone yields one empty
        // piece and -o"C:/S/Data" yields -oC:/S/Data with its quotes removed.
        if (c == '"') { inQuote = !inQuote; any = true; continue; }
        if ((c == ' ' || c == '\t') && !inQuote) {
            // A blank or tab outside quotes ends a piece; runs of blanks give no empty pieces.
            if (any) pieces.push_back(current);
            current.clear();
            any = false;
            continue;
        }
        current.push_back(c);
        any = true;
    }
    if (any) pieces.push_back(current);
    return pieces;
}

CommandLine CommandLine::Parse(const std::string& text) {
    const std::vector<std::string> pieces = Split(text);
    CommandLine cmd;
    if (!pieces.empty()) {
        cmd.program = pieces.front();
        cmd.arguments.assign(pieces.begin() + 1, pieces.end());
    }
    return cmd;
}

std::string InstalledProgramPath(const std::string& name) {
    return pub_PATH::BasePath() + name + pub_PATH::ExecutableSuffix();
}

StartResult StartProgram(const std::string& name, const std::string& arguments, WindowState state) {
    const std::string path = InstalledProgramPath(name);
    if (!QFileInfo::exists(QString::fromStdString(path))) return StartResult::Missing;
    QProcess process;
    process.setProgram(QString::fromStdString(path));
    process.setArguments(ToQt(CommandLine::Split(arguments)));
    process.setWorkingDirectory(QString::fromStdString(pub_PATH::BasePath()));
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(kWindowStateVariable, state == WindowState::Maximized ? "maximized" : "normal");
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    // startDetached uses the program, arguments, directory, environment and input set above, and
    // the child keeps running on its own.
    return process.startDetached() ? StartResult::Started : StartResult::NotStarted;
}

namespace {

enum class Output { Hidden, Forwarded, Captured };

// Runs the command to its end; the exit code, or -1 when it could not start
// or did not end normally.
int Run(const CommandLine& command, Output output, std::string* captured, int* startError = nullptr) {
    QProcess process;
    process.setProgram(QString::fromStdString(command.program));
    process.setArguments(ToQt(command.arguments));
    if (!command.workingDirectory.empty()) process.setWorkingDirectory(QString::fromStdString(command.workingDirectory));
    process.setStandardInputFile(QProcess::nullDevice());
    switch (output) {
        // Hidden falls through so both stdout and stderr go to the null device; Captured discards
        // only stderr and keeps stdout for reading; Forwarded passes both to this process's
        // channels.
        case Output::Hidden: process.setStandardOutputFile(QProcess::nullDevice()); [[fallthrough]];
        case Output::Captured: process.setStandardErrorFile(QProcess::nullDevice()); break;
        case Output::Forwarded: process.setProcessChannelMode(QProcess::ForwardedChannels); break;
    }
    if (captured) captured->clear();
    process.start();
    if (!process.waitForStarted(-1)) {
        // Only a failed start sets startError, which RunToEnd relies on.
        if (startError) *startError = static_cast<int>(process.error());
        return -1;
    }
    process.waitForFinished(-1);
    if (captured) *captured = process.readAllStandardOutput().toStdString();
    // A crash gives -1 whatever the exit code.
    if (process.exitStatus() != QProcess::NormalExit) return -1;
    return process.exitCode();
}

}  // namespace

int RunAndWait(const CommandLine& command, bool hidden) {
    return Run(command, hidden ? Output::Hidden : Output::Forwarded, nullptr);
}

StartResult RunToEnd(const CommandLine& command, int* startError) {
    // Stays -1 unless the start failed, so any run that started counts as Started, whatever its
    // exit code and even after a crash.
    int error = -1;
    Run(command, Output::Forwarded, nullptr, &error);
    if (error < 0) return StartResult::Started;
    if (startError) *startError = error;
    return StartResult::NotStarted;
}

int RunAndCapture(const CommandLine& command, std::string& output) { return Run(command, Output::Captured, &output); }

int RunAndWait(const std::string& commandLine, bool hidden) { return RunAndWait(CommandLine::Parse(commandLine), hidden); }

// -aoa overwrites existing files without asking, and -o takes the folder without its trailing
// separator.
CommandLine ExtractCommand(const std::string& archive, const std::string& folder, const std::string& command) {
    // The type is always told: the archiver would otherwise open anything it
    // knows, a gzip whose sizes are whatever its trailer claims among them.
    return {pub_PATH::ArchiverPath(), {command, "-t7z", archive, "-aoa", "-o" + pub_PATH::StripTrailingSlash(folder)}, {}};
}

CommandLine PackCommand(const std::string& file, const std::string& archive) {
    return {pub_PATH::ArchiverPath(), {"u", "-t7z", archive, file}, {}};
}

int ExtractArchive(const std::string& archive, const std::string& folder, const std::string& command, bool hidden) {
    return RunAndWait(ExtractCommand(archive, folder, command), hidden);
}

int PackArchive(const std::string& file, const std::string& archive) { return RunAndWait(PackCommand(file, archive)); }

InstanceGuard::InstanceGuard(const std::string& program)
    : m_lock(std::make_unique<QLockFile>(QString::fromStdString(LockFilePath(program)))) {
    // Only a lock whose owner has ended is stale; a long run is no reason.
    m_lock->setStaleLockTime(0);
}

InstanceGuard::~InstanceGuard() = default;

InstanceLock InstanceGuard::Acquire() {
    if (m_lock->fileName().isEmpty()) return InstanceLock::Unavailable;
    if (m_lock->tryLock(0)) return InstanceLock::Acquired;
    // LockFailedError means another process holds the lock; permission and other errors mean no
    // lock can be had.
    return m_lock->error() == QLockFile::LockFailedError ? InstanceLock::HeldByOther : InstanceLock::Unavailable;
}

std::string InstanceGuard::LockFilePath(const std::string& program) {
    // The name is "vandrel-", 16 hexadecimal digits of the installation's key, "-", the program
    // and ".lock", so each installation locks apart.
    return pub_PATH::RuntimeFilePath("vandrel-" + pub_PATH::InstallationKey() + "-" + program + ".lock");
}

void ShareNewFilesWithGroup() {
#if defined(Q_OS_UNIX)
    // umask can only be read by setting it, so it is set to 0 and then restored without the group
    // bits: 027 becomes 007, and 022 becomes 002.
    const mode_t mask = ::umask(0);
    ::umask(mask & ~static_cast<mode_t>(S_IRWXG));
#endif
}

}  // namespace pub_SHELL
