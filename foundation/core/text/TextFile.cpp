#include "TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fstream>
#include <iterator>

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

}  // namespace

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
