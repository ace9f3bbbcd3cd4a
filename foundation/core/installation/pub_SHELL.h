// Child processes and 7z archives.
//
// A command line is kept as a program and its arguments, never handed to a
// shell: a path from the settings or from a server cannot change what is run.
// `Text()` gives the command line as a person reads it, with the quotes.
#pragma once

#include "pub_CONV.h"

#include <memory>
#include <string>
#include <vector>

class QLockFile;

namespace pub_SHELL {

struct CommandLine {
    std::string program;
    std::vector<std::string> arguments;
    std::string workingDirectory;  // the caller's when empty

    // program and arguments joined by blanks; those holding a blank, an
    // apostrophe or nothing at all are enclosed in double quotes.
    std::string Text() const;
    // Splits a command line written with double quotes around pieces that
    // hold blanks (as `"C:/S/7za" e "a b.7z" -aoa -o"C:/S/Data"`).
    static CommandLine Parse(const std::string& text);
    // The pieces of `text` by the same rules.
    static std::vector<std::string> Split(const std::string& text);
};

enum class WindowState { Normal, Maximized };

// Name of the environment variable through which a started program learns
// how its first window is to be shown ("maximized" or "normal").
inline constexpr const char* kWindowStateVariable = "VANDREL_WINDOW_STATE";

// What came of starting an installed program. The window layer tells the
// user: Missing as public message 2 with InstalledProgramPath(name); the
// other results show nothing.
enum class StartResult {
    Started,
    Missing,     // no such file in the installation folder (message 2)
    NotStarted,  // the file is there but could not be started
};

// BasePath + name + the platform's suffix: the file StartProgram runs.
std::string InstalledProgramPath(const std::string& name);

// Starts InstalledProgramPath(name) with `arguments` split at blanks, in the
// installation folder, without waiting. Shows nothing.
StartResult StartProgram(const std::string& name, const std::string& arguments,
                         WindowState state = WindowState::Normal);

// Runs the child to its end, without a time limit, and returns its exit code
// (-1 when it could not be started or crashed). Its standard input is empty;
// its output is discarded when `hidden`, else it goes to ours.
int RunAndWait(const CommandLine& command, bool hidden = true);
int RunAndWait(const std::string& commandLine, bool hidden = true);
// Runs the child to its end, without a time limit, its output going to ours
// (a program the user works in while the caller waits). Started once it has
// ended, however it ended; NotStarted when the system refused to start it,
// with QProcess's error code in `startError`.
StartResult RunToEnd(const CommandLine& command, int* startError = nullptr);
// Runs the child to its end and hands back what it wrote on its standard
// output; the exit code as RunAndWait.
int RunAndCapture(const CommandLine& command, std::string& output);

// The archiver's command lines: `command` is "e" (every file into the folder,
// stored paths ignored) or "x" (with the stored paths). Both force the 7z
// type. What comes from outside is unpacked by SafeArchive, which bounds
// what is written, never by ExtractArchive.
CommandLine ExtractCommand(const std::string& archive, const std::string& folder, const std::string& command);
CommandLine PackCommand(const std::string& file, const std::string& archive);
int ExtractArchive(const std::string& archive, const std::string& folder, const std::string& command,
                   bool hidden = true);
int PackArchive(const std::string& file, const std::string& archive);

using pub_CONV::QuoteChar;  // the one of the conversions

// An installation from the package is shared by the engineers of one group:
// what this process creates from now on (settings, station documents,
// updated program files, temporary files) is writable by the group, so that
// the next engineer can save over it. Clears the group's bits from the
// process's file mode mask and keeps what it says of others; the group of a
// new file is the folder's (setgid folders). Call first thing in a program's
// or tool's start; does nothing where the platform has no such mask.
void ShareNewFilesWithGroup();

enum class InstanceLock {
    Acquired,      // this is the only instance
    HeldByOther,   // another instance of the program runs
    Unavailable,   // no lock can be taken: no private folder for it, or it cannot be written
};

// One running instance per installation: held from Acquire() until the
// guard is destroyed or the process ends, crashed or not. Works across
// processes through a lock file of the user's private runtime folder
// (pub_PATH::RuntimeFilePath) whose name derives from the installation
// folder and `program`.
class InstanceGuard {
public:
    explicit InstanceGuard(const std::string& program);
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    InstanceLock Acquire();
    bool TryAcquire() { return Acquire() == InstanceLock::Acquired; }
    // The lock file; empty when there is no private folder for it.
    static std::string LockFilePath(const std::string& program);

private:
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace pub_SHELL
