// The one writer of a station document's file and the one lock step, shared
// by every program that edits `Data/<code>_TRA.xml`.
//
// A write serialises the document, parses the bytes again as they go out, and
// only then renames the temporary file over the old one: a document that
// could not be read back (an encoding nothing reads, a serialiser failure) is
// never written, and the file stays as it was. A station document or its
// folder that is a symbolic link is refused, so that no save writes outside
// the installation.
//
// Failures come back as the result with an XmlError; nothing is thrown.
#pragma once

#include "StationGuard.h"
#include "Xml.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vandrel {

// What a program last read or wrote of a station document's file: its size
// and a digest of its bytes. A save that carries one compares it with the
// file on disk under the document's guard and refuses when another program
// has written the file since, so that no program writes over work it never
// saw. An unknown stamp compares with nothing (a document that was never
// read from its file).
struct StationFileStamp {
    bool known = false;
    std::uint64_t size = 0;
    std::array<unsigned char, 32> digest{};
    bool operator==(const StationFileStamp&) const = default;
};
StationFileStamp StampOfBytes(std::string_view bytes);
// The stamp of the file at `path` as it is now; unknown when it cannot be read.
StationFileStamp StampOfFile(const std::string& path);

// Reads the file at `path` once and parses those bytes with `options`; with
// `stamp`, also the stamp of exactly the bytes parsed. Fails as
// ParseXmlFile does (null, with `error`); the stamp is then unknown.
XmlDoc ParseStationFile(const std::string& path, const ParseOptions& options, XmlError* error = nullptr,
                        StationFileStamp* stamp = nullptr);

enum class StationForm {
    // As libxml2 writes the document, in its own encoding.
    AsLoaded,
    // The on-disk form: the declaration of windows-1251 on the first line,
    // then every top-level node (comments kept), with CR LF wherever "><"
    // stands in the text, comments and character data included.
    OnDisk,
};

// The text of the on-disk form of `doc`; false (and `error`) when the
// document cannot be written in windows-1251.
bool StationOnDiskText(xmlDocPtr doc, std::string& text, XmlError* error = nullptr);

// Writes `doc` to `path` in `form`. With OnDisk and `reread`, the document
// parsed back from exactly the written bytes is handed over (the caller owns
// it). With a known `stamp`, the file on disk must still be the one it
// stamps, or nothing is written (CoreError::ChangedOnDisk); after a write
// `stamp` is that of the bytes written. On failure the file on disk is
// unchanged.
bool WriteStationFile(xmlDocPtr doc, const std::string& path, StationForm form, XmlError* error = nullptr,
                      XmlDoc* reread = nullptr, StationFileStamp* stamp = nullptr);

// How a program reads HEAD/pr_locked.
enum class LockFlagRule {
    ExactlyOne,  // "1" (or "1,0") is locked; blank, absent and anything else is not
    AboveZero,   // any whole number above 0 is locked, blanks around it ignored
                 // (" 2" is locked, " 0 " is not): the parks-and-tracks editor's reading
    NonZero,     // any number other than 0 is locked, blanks around it ignored ("2",
                 // "-1", " 2", "1,0"); 0, blank, absent and anything that reads as no
                 // number are not: the shunting-areas editor's reading
};

// HEAD/pr_locked read by `rule`.
bool IsLockedFlag(const std::optional<std::string>& value, LockFlagRule rule = LockFlagRule::ExactlyOne);

// The lock flag of the file at `path` as it is on disk, read without parsing
// the whole document; nullopt when the file cannot be read up to its HEAD.
std::optional<bool> IsLockedOnDisk(const std::string& path);

enum class LockStep {
    Acquired,       // the flag was clear on disk and `setFlagAndSave` succeeded
    LockedByOther,  // the file on disk carries the flag
    Busy,           // another program is opening the document at this moment
    Unreadable,     // the file cannot be read, or it has no HEAD
    SaveFailed,     // `setFlagAndSave` failed
};

// The editors' opening step. Under the document's guard (so two programs
// cannot both find it clear), reads the flag from the file on disk and, when
// it is clear and no other program's editor has the document marked as
// open, calls `setFlagAndSave`, which reads the document afresh (still under
// the guard), sets the flag and saves it. The flag is read by `rule`. On
// Acquired, `mark` (when given) holds the session mark of the editor, to be
// kept until it has closed the document.
LockStep LockStationFile(const std::string& path, const std::function<bool()>& setFlagAndSave,
                         LockFlagRule rule = LockFlagRule::ExactlyOne,
                         std::unique_ptr<StationSessionMark>* mark = nullptr);

// What a list of stations needs of a document, read by a parser that builds
// no tree: a small document (owned by the caller) of a DOCUMENT element with
// copies of the file's first HEAD and STATION elements, attributes only.
// The whole file is parsed, so `doc` is null, with `error` set, for a file
// that loading refuses: not well-formed, a document type, an encoding that
// is neither windows-1251 nor UTF-8, or no root element.
struct StationSummary {
    XmlDoc doc;
    XmlError error;
};
StationSummary SummariseStationFile(const std::string& path);
// The same for many files, spread over the processor's cores; the results
// are in the order of `paths`.
std::vector<StationSummary> SummariseStationFiles(const std::vector<std::string>& paths);

// Loads the document at `path` as cls_XML does, sets the given attributes of
// its HEAD and writes it as loaded, all under the document's guard, so that
// no other program's save falls between the read and the write. A document
// that an editor of another program has open at this moment (its session
// mark is held) is left alone: true, and nothing written. False, with
// `error`, when the file cannot be read, has no HEAD or cannot be written;
// the file is then unchanged. Thread-safe for different paths.
bool SetHeadAttributes(const std::string& path, const std::vector<std::pair<std::string, std::string>>& values,
                       XmlError* error = nullptr);

enum class StationReplace {
    Replaced,  // `from` is now the document
    InUse,     // an editor holds the document (its flag is set, or its session
               // mark is held): nothing was moved
    Failed,    // the guard could not be had or the rename failed: `error` says why
};
// Moves the file `from` (in the same file system) over the station document
// at `path` under the document's guard, unless an editor holds it; what an
// import does with a station that came from the server.
StationReplace ReplaceStationFile(const std::string& from, const std::string& path, std::string& error);

// Runs `work(0)` .. `work(count - 1)` spread over the processor's cores and
// returns when all have run. `work` must be safe to run on several threads.
// Work that waits for the disk (saves, each synced before its rename) may
// run `perCore` threads a core, so that one thread's wait is another's turn.
void OnAllCores(std::size_t count, const std::function<void(std::size_t)>& work, unsigned perCore = 1);

// Removes temporary files of station documents (`<code>_TRA.xml.XXXXXX`)
// that a program killed between writing and renaming left in `folder`: a
// file is removed only while no program holds its document's lock of the
// operating system (which every save holds until its rename), or when it
// was last written before the program that holds the lock now took it.
// Returns how many were removed.
int RemoveStaleStationTemporaries(const std::string& folder);

}  // namespace vandrel
