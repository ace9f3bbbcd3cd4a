// Paths of the installation folder. Every program finds every file it uses
// relative to the folder that holds its executable; relative names are written
// with "/" and installed files are found without regard to letter case, one
// path component at a time (the same folder is spelled `Editor` and `EDITOR`).
//
// All functions are free of side effects except the two setters, which tools
// and tests use to point the module at another folder or program name.
#pragma once

#include <string>
#include <string_view>

namespace pub_PATH {

// Folder of the running executable, always ending with one "/".
std::string BasePath();
// Base name of the running executable ("Stationdesk", "Actwriter", ...).
std::string ExecutableBaseName();
// The executable suffix of this platform ("" here, ".exe" on Windows).
std::string ExecutableSuffix();

void SetBasePath(const std::string& folder);        // adds the trailing "/"
void SetExecutableBaseName(const std::string& name);

std::string SettingsPath();   // BasePath + "vandrel.ini"
std::string LangFilePath();   // BasePath + "Lang/" + executable base name + ".xml"
std::string DataPath();       // each of these ends with "/"
std::string DicPath();
std::string DotPath();
std::string XslPath();
std::string TmpPath();
std::string ArchiverPath();   // BasePath + "7za", or the one UseSystemArchiver found

// For tools that run outside an installation: the archiver becomes the
// system's `7za` found on the PATH. False when there is none.
bool UseSystemArchiver();

// A short name of `text` (the installation folder when empty) for the files,
// sockets and stored entries that the programs of one installation share:
// the first `length` hexadecimal digits of its SHA-256.
std::string InstallationKey(const std::string& text = {}, int length = 16);
// `name` in the user's own runtime folder (not the shared temporary folder,
// where another user could occupy a predictable name first): the session's
// XDG_RUNTIME_DIR when it is a real folder of the user's with no rights for
// others, else `vandrel-runtime` of the user's cache folder, made so. Empty
// when neither can be had.
std::string RuntimeFilePath(const std::string& name);
// Whether `path`, or a folder on the way to it below the installation
// folder, is a symbolic link; such a path is never written or emptied.
bool IsThroughLink(const std::string& path);
// The same below another folder `base`.
bool IsThroughLinkBelow(const std::string& path, const std::string& base);

std::string StationFileMask();                          // "??????_TRA.xml"
std::string StationFilePath(const std::string& code);   // DataPath + code + "_TRA.xml"
std::string DicFilePath(const std::string& name);       // DicPath + "dic_" + name; "" for ""
std::string DotFilePath(const std::string& name);       // DotPath + "dot_" + name + ".xml"
std::string XslFilePath(const std::string& name);       // XslPath + name + ".xsl"

// The six characters that end eight characters before the end of the name,
// or "" when they are not six digits.
std::string CodeFromFileName(const std::string& fileName);

// The path without its last character when that is "\" or "/".
std::string StripTrailingSlash(const std::string& path);

// A station code that may reach a file name or an XPath: one to six digits.
bool IsValidStationCode(std::string_view code);

// Resolves `path` on disk without regard to letter case of its components
// below `base` (which is taken as it stands). A component that exists as
// spelled is used as it is; otherwise the first directory entry that equals it
// ignoring case (Cyrillic included) is used. When a component cannot be found
// the rest is appended as spelled, so the result names the file that is
// missing. "\" in `path` counts as a separator.
std::string ResolveInstalled(const std::string& base, const std::string& path);

// ResolveInstalled on an absolute path made by one of the functions above:
// the part below BasePath is resolved, the rest is left as it is.
std::string InstalledFile(const std::string& absolutePath);

}  // namespace pub_PATH
