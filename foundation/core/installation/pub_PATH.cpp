/*
 * Finds the installation folder and the program's name once, from the running Qt application or
 * else from the /proc/self/exe link, and builds every other path by appending fixed folder and
 * file names to that folder. Overrides kept in function-local statics take precedence over the
 * cached values on every call. Installed files are resolved one component at a time, falling back
 * to a case-insensitive directory search, and lock files go to a private per-user folder.
 */
#include "pub_PATH.h"

#include <QCoreApplication>
#include <QFile>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <filesystem>

namespace pub_PATH {
namespace {

// Made on first call, so a caller during another file's static initialization still finds it;
// empty means no override.
std::string& BaseOverride() {
    static std::string value;
    return value;
}
std::string& ArchiverOverride() {
    static std::string value;
    return value;
}
std::string& NameOverride() {
    static std::string value;
    return value;
}

// Turns backslashes into "/" and adds one "/" when missing: "C:\S" gives "C:/S/", and "" gives
// "/".
std::string WithSlash(std::string folder) {
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
    return folder;
}

}  // namespace

std::string BasePath() {
    // Checked on each call ahead of the cached value, so SetBasePath takes effect even after the
    // first call; the lambda below runs only once.
    if (!BaseOverride().empty()) return BaseOverride();
    static const std::string base = [] {
        QString dir;
        if (QCoreApplication::instance()) {
            dir = QCoreApplication::applicationDirPath();
        } else {
            std::error_code ec;
            // Without a QCoreApplication the folder comes from this link, and from the current
            // directory when the link cannot be read.
            auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
            dir = ec ? QDir::currentPath() : QString::fromStdString(exe.parent_path().string());
        }
        return WithSlash(dir.toStdString());
    }();
    return base;
}

std::string ExecutableBaseName() {
    if (!NameOverride().empty()) return NameOverride();
    static const std::string name = [] {
        if (QCoreApplication::instance())
            return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : exe.stem().string();
    }();
    return name;
}

std::string ExecutableSuffix() {
#ifdef _WIN32
    return ".exe";
#else
    return "";
#endif
}

void SetBasePath(const std::string& folder) { BaseOverride() = folder.empty() ? std::string() : WithSlash(folder); }
void SetExecutableBaseName(const std::string& name) { NameOverride() = name; }

std::string SettingsPath() { return BasePath() + "vandrel.ini"; }
std::string LangFilePath() { return BasePath() + "Lang/" + ExecutableBaseName() + ".xml"; }
std::string DataPath() { return BasePath() + "Data/"; }
std::string DicPath() { return BasePath() + "Dic/"; }
std::string DotPath() { return BasePath() + "Dot/"; }
std::string XslPath() { return BasePath() + "Xsl/"; }
std::string TmpPath() { return BasePath() + "Tmp/"; }

std::string InstallationKey(const std::string& text, int length) {
    // An empty text hashes BasePath, so the programs of one installation share the key; of the 64
    // hexadecimal digits the default keeps 16.
    const QByteArray source = QByteArray::fromStdString(text.empty() ? BasePath() : text);
    return QCryptographicHash::hash(source, QCryptographicHash::Sha256).toHex().left(length).toStdString();
}

namespace {

#ifdef Q_OS_UNIX
// A folder fit for locks: a real folder, not a link, of this user's, that
// nobody else may enter.
bool IsPrivateFolder(const QString& folder) {
    struct stat st {};
    // lstat does not follow links, so a link to a private folder fails the directory test; 077
    // covers every group and other bit, so only owner rights may be set.
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}
#endif

// The user's own runtime folder: the desktop session's when it is private
// to the user, else a folder of the user's own cache folder that only the
// user may enter (made here). Never a shared folder such as /tmp, where
// another user could make the folder or the lock first; empty when there is
// no private folder at all, and then no lock can be had.
QString RuntimeFolder() {
#ifdef Q_OS_UNIX
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!session.isEmpty() && QDir::isAbsolutePath(session) && IsPrivateFolder(session)) return session;
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty() || !QDir::isAbsolutePath(home)) return {};
        cache = home + "/.cache";
    }
    QDir().mkpath(cache);
    const QString own = cache + "/vandrel-runtime";
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return IsPrivateFolder(own) ? own : QString();
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty() && QDir().mkpath(folder)) return folder;
    return QDir::tempPath();
#endif
}

}  // namespace

std::string RuntimeFilePath(const std::string& name) {
    const QString folder = RuntimeFolder();
    return folder.isEmpty() ? std::string() : (folder + '/' + QString::fromStdString(name)).toStdString();
}

bool IsThroughLink(const std::string& path) { return IsThroughLinkBelow(path, BasePath()); }

bool IsThroughLinkBelow(const std::string& path, const std::string& baseFolder) {
    const QString base = QDir::cleanPath(QFileInfo(QString::fromStdString(baseFolder)).absoluteFilePath());
    QString current = QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath());
    // The path and each folder on the way up to the installation folder (a
    // link as the installation folder itself is the installer's business);
    // for a path elsewhere, the path and its folder.
    const bool inside = current.startsWith(base + '/');
    // Inside the base, the path and each folder up to the base, but not the base itself, are
    // checked; outside, only the path and its folder (levels 0 and 1). With base "/opt/v", path
    // "/opt/v/Data/x.xml" checks x.xml and Data, "/tmp/a/b" checks b and /tmp/a, and the base
    // itself gives false at once.
    for (int level = 0; current != base; ++level) {
        if (QFileInfo(current).isSymLink()) return true;
        const QString parent = QFileInfo(current).absolutePath();
        if (parent == current || (!inside && level == 1)) break;
        current = parent;
    }
    return false;
}
std::string ArchiverPath() {
    return ArchiverOverride().empty() ? BasePath() + "7za" + ExecutableSuffix() : ArchiverOverride();
}

bool UseSystemArchiver() {
    const QString found = QStandardPaths::findExecutable(QStringLiteral("7za"));
    // Stored even when empty, so a failed search leaves ArchiverPath on the bundled 7za.
    ArchiverOverride() = found.toStdString();
    return !found.isEmpty();
}

std::string StationFileMask() { return "??????_TRA.xml"; }
std::string StationFilePath(const std::string& code) { return DataPath() + code + "_TRA.xml"; }
std::string DicFilePath(const std::string& name) { return name.empty() ? std::string() : DicPath() + "dic_" + name; }
std::string DotFilePath(const std::string& name) { return DotPath() + "dot_" + name + ".xml"; }
std::string XslFilePath(const std::string& name) {
    std::string n = name;
    std::replace(n.begin(), n.end(), '\\', '/');
    return XslPath() + n + ".xsl";
}

std::string CodeFromFileName(const std::string& fileName) {
    // 14 is six code characters plus the eight of "_TRA.xml": "Data/123456_TRA.xml" gives
    // "123456", while "12345_TRA.xml" gives "". The ending itself is not compared.
    if (fileName.size() < 14) return {};
    std::string code = fileName.substr(fileName.size() - 14, 6);
    return IsValidStationCode(code) && code.size() == 6 ? code : std::string();
}

std::string StripTrailingSlash(const std::string& path) {
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path.substr(0, path.size() - 1);
    return path;
}

bool IsValidStationCode(std::string_view code) {
    return !code.empty() && code.size() <= 6 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ResolveInstalled(const std::string& base, const std::string& path) {
    std::string rel = path;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    QString current = QString::fromStdString(base);
    // An empty base keeps the result relative, and the listings below then read the current
    // directory.
    if (!current.isEmpty() && !current.endsWith('/')) current += '/';
    // Empty components are dropped: "a//b", "/a/b" and "a/b/" all resolve as "a/b" below the base.
    const QStringList parts = QString::fromStdString(rel).split('/', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (QFileInfo::exists(current + part)) {
            current += part;
        } else {
            // Reached only when the spelling as given is absent; hidden and system entries are
            // listed too, and the first case-insensitive match of the listing wins.
            QString found;
            const QStringList entries = QDir(current.isEmpty() ? QStringLiteral(".") : current)
                                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) { found = e; break; }
            }
            if (found.isEmpty()) {
                // The rest is appended as spelled: base "/opt/v/" and path "EDITOR\x.xsl", with
                // only "Editor" present and no x.xsl in it, give "/opt/v/Editor/x.xsl".
                current += parts.mid(i).join('/');
                return current.toStdString();
            }
            current += found;
        }
        if (i + 1 < parts.size()) current += '/';
    }
    return current.toStdString();
}

std::string InstalledFile(const std::string& absolutePath) {
    const std::string base = BasePath();
    // Paths outside the installation folder, or ones that already exist, come back unchanged
    // without any listing.
    if (absolutePath.compare(0, base.size(), base) != 0) return absolutePath;
    if (QFileInfo::exists(QString::fromStdString(absolutePath))) return absolutePath;
    return ResolveInstalled(base, absolutePath.substr(base.size()));
}

}  // namespace pub_PATH
