#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <charconv>
#include <fstream>
#include <iterator>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <sys/types.h>
#endif

namespace vandrel {

bool ReadWholeFile(const std::string& path, std::string& data) {
    data.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0) return false;
    data.resize(static_cast<std::size_t>(size));
    in.seekg(0, std::ios::beg);
    in.read(data.data(), size);
    return static_cast<bool>(in) || in.eof();
}

bool IsReadOnlyFile(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

namespace {

#if defined(Q_OS_UNIX)
// The process's file mode mask, read without changing it where the system
// tells it, since another thread may be creating a file at this moment.
mode_t FileModeMask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) != 0) continue;
        const std::size_t at = line.find_first_not_of(" \t", 6);
        unsigned value = 0;
        if (at != std::string::npos &&
            std::from_chars(line.data() + at, line.data() + line.size(), value, 8).ec == std::errc())
            return static_cast<mode_t>(value);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}
#endif

std::function<void(const std::string&)>& BeforeReplace() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// QSaveFile gives no text for every failure of its rename.
std::string Why(const QSaveFile& file) {
    const QString text = file.errorString();
    if (!text.isEmpty() && text != QLatin1String("Unknown error")) return text.toStdString();
    return file.error() == QFileDevice::RenameError ? "the new content could not be renamed over the file"
                                                    : "error " + std::to_string(static_cast<int>(file.error()));
}

// The temporary file gets the mode any file this process creates gets, also
// when it replaces a file: QSaveFile makes it its owner's alone and then
// copies the old file's mode, so a file that one engineer of the group made
// only for himself would stay closed to the others after every save.
bool GiveCreatedMode(QSaveFile& file) {
#if defined(Q_OS_UNIX)
    return ::fchmod(file.handle(), static_cast<mode_t>(CreatedFilePermissions())) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

}  // namespace

std::filesystem::perms CreatedFilePermissions(bool executable) {
    const auto all = executable ? std::filesystem::perms::all
                                : std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                      std::filesystem::perms::group_read | std::filesystem::perms::group_write |
                                      std::filesystem::perms::others_read | std::filesystem::perms::others_write;
#if defined(Q_OS_UNIX)
    return all & ~static_cast<std::filesystem::perms>(FileModeMask());
#else
    return all;
#endif
}

void SetBeforeReplaceHook(std::function<void(const std::string& path)> hook) { BeforeReplace() = std::move(hook); }

bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error) {
    return WriteFileAtomic(path, [&](const auto& write) { return write(data.data(), data.size()); }, error);
}

bool WriteFileAtomic(const std::string& path,
                     const std::function<bool(const std::function<bool(const char*, std::size_t)>& write)>& produce,
                     std::string* error) {
    const QString name = QString::fromStdString(path);
    if (IsReadOnlyFile(path)) {
        if (error) *error = "The file is read-only: " + path;
        return false;
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = "Cannot write " + path + ": " + file.errorString().toStdString();
        return false;
    }
    if (!GiveCreatedMode(file)) {
        if (error) *error = "Cannot write " + path + ": the new content cannot be given its permissions";
        file.cancelWriting();
        return false;
    }
    const auto write = [&file](const char* bytes, std::size_t size) {
        return file.write(bytes, static_cast<qint64>(size)) == static_cast<qint64>(size);
    };
    if (!produce(write)) {
        if (error) *error = "Cannot write " + path + ": " + Why(file);
        file.cancelWriting();
        return false;
    }
    if (BeforeReplace()) {
        file.flush();
        BeforeReplace()(path);
    }
    if (!file.commit()) {
        if (error) *error = "Cannot write " + path + ": " + Why(file);
        return false;
    }
    return true;
}
}  // namespace vandrel
