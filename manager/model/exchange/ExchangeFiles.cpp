#include "ExchangeFiles.h"

#include "Reasons.h"
#include "Number.h"
#include "SafeArchive.h"
#include "StationFile.h"
#include "cls_XML.h"
#include "TextFile.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
namespace number = vandrel::number;
namespace reason = vandrel::reason;

namespace manager {

// On failure the assignment leaves m_doc null, so StationCount() then returns 0, NotPresent()
// returns nothing and SaveChoice() writes an empty BODY; any list loaded before is dropped.
bool ImportList::Load(const std::string& path, std::string& error) {
    vandrel::XmlError xmlError;
    m_doc = vandrel::ParseXmlFile(path, {vandrel::Blanks::Drop, true}, &xmlError);
    if (!m_doc) {
        error = reason::Tagged(xmlError);
        return false;
    }
    return true;
}

// Counts every STATION element anywhere in the document, including those with a code NotPresent()
// would skip, so it can be larger than NotPresent().size().
int ImportList::StationCount() const {
    return m_doc ? static_cast<int>(vandrel::Select(m_doc.get(), "//STATION").size()) : 0;
}

std::vector<OfferedStation> ImportList::NotPresent() const {
    std::vector<OfferedStation> out;
    if (!m_doc) return out;
    const auto types = pub_XML::LoadDic("STATION_TYPE");
    const std::string nameAttr = "NAME_FULL_" + pub_LANG::Code();
    for (xmlNodePtr station : vandrel::Select(m_doc.get(), "//STATION")) {
        const std::string code = vandrel::AttrOr(station, "CODE");
        // The code is checked before it is turned into a file path, and a station whose document
        // already exists in the data folder is not offered.
        if (!pub_PATH::IsValidStationCode(code)) continue;
        if (fs::exists(pub_PATH::StationFilePath(code))) continue;
        OfferedStation s;
        s.code = code;
        const auto type = vandrel::Attr(station, "TYPE_CODE_REF");
        // A missing or non-integer TYPE_CODE_REF leaves typeName empty rather than refusing the
        // station.
        const auto typeCode = type ? number::ParseInteger(*type) : std::nullopt;
        if (typeCode) s.typeName = pub_LANG::DicText(types.get(), *typeCode, "NAME", false);
        s.name = vandrel::IsValidXmlName(nameAttr) ? vandrel::AttrOr(station, nameAttr.c_str()) : std::string();
        out.push_back(s);
    }
    return out;
}

// The output follows the order of `codes`, not the list. A code that is invalid or absent from the
// list is skipped. Only the first STATION with a given CODE is copied, and a code that appears
// twice in `codes` is copied twice.
bool ImportList::SaveChoice(const std::string& path, const std::vector<std::string>& codes, std::string& error) const {
    vandrel::XmlDoc out(xmlNewDoc(BAD_CAST "1.0"));
    xmlNodePtr body = xmlNewDocNode(out.get(), nullptr, BAD_CAST "BODY", nullptr);
    xmlDocSetRootElement(out.get(), body);
    const auto stations = m_doc ? vandrel::Select(m_doc.get(), "//STATION") : std::vector<xmlNodePtr>{};
    for (const std::string& code : codes) {
        if (!pub_PATH::IsValidStationCode(code)) continue;
        for (xmlNodePtr station : stations) {
            if (vandrel::AttrOr(station, "CODE") != code) continue;
            // The final argument 1 makes a recursive copy, so the STATION keeps all its attributes
            // and children in the new document.
            xmlAddChild(body, xmlDocCopyNode(station, out.get(), 1));
            break;
        }
    }
    std::string bytes;
    vandrel::XmlError xmlError;
    if (!vandrel::SerializeDoc(out.get(), "windows-1251", bytes, &xmlError)) {
        error = reason::Tagged(xmlError);
        return false;
    }
    // A name the server sent with a letter windows-1251 does not have cannot
    // be written as a reference, and would go back as a broken document.
    if (!vandrel::ParseXmlMemory(bytes, path, {vandrel::Blanks::Keep, true}, &xmlError)) {
        error = xmlError.ToString();
        return false;
    }
    // The file at `path` is written only after the reparse has succeeded, and it is written
    // atomically, so a failure leaves any earlier file in place.
    return vandrel::WriteFileAtomic(path, bytes, &error);
}

bool TakeImportList(const std::string& archive, const std::string& listPath, std::string& error,
                    vandrel::UnpackWatch* watch) {
    // The unpack folder is derived from listPath's own folder, and `cleanup` lives until the
    // function returns, on success as well as on failure.
    const std::string folder = vandrel::PrivateFolder(fs::path(listPath).parent_path().string(), "ImportList");
    const vandrel::FolderRemoval cleanup(folder);
    std::vector<vandrel::ArchiveEntry> entries;
    // The list and nothing else, and no larger than a list can be.
    vandrel::UnpackOptions options;
    options.check = vandrel::ExpectFiles([](const std::string& name) { return name == "import_list.xml"; });
    options.fileCap = [cap = vandrel::ListFileCap()](const vandrel::ArchiveEntry&) { return cap; };
    options.watch = watch;
    if (!vandrel::UnpackPrivately(archive, folder, entries, error, options)) return false;
    const std::string unpacked = folder + "/import_list.xml";
    // symlink_status does not follow links, so an entry that is a symbolic link named
    // import_list.xml is refused like a missing list.
    if (!fs::is_regular_file(fs::symlink_status(unpacked))) {
        error = reason::Tagged(reason::kAnswerNoList, "The archive holds no import_list.xml");
        return false;
    }
    std::error_code ec;
    // std::filesystem::rename replaces a list already at listPath; the unpacked copy no longer
    // exists afterwards.
    fs::rename(unpacked, listPath, ec);
    if (ec) {
        error = reason::Tagged(reason::kFileWrite, "Cannot write " + listPath + ": " + ec.message());
        return false;
    }
    return true;
}

bool InstallStations(const std::string& archive, const std::string& dataFolder, const std::string& tmpFolder,
                     const std::vector<std::string>& wanted, std::vector<std::string>& installed, std::string& error,
                     vandrel::UnpackWatch* watch) {
    installed.clear();
    const std::string folder = vandrel::PrivateFolder(tmpFolder, "Import");
    const vandrel::FolderRemoval cleanup(folder);
    std::vector<vandrel::ArchiveEntry> entries;
    // Documents of the stations asked for, each no larger than a station
    // document can be; anything else refuses the answer unpacked.
    const auto askedFor = [&wanted](const std::string& name) {
        const std::string code = pub_PATH::CodeFromFileName(name);
        return !code.empty() && name == code + "_TRA.xml" && std::find(wanted.begin(), wanted.end(), code) != wanted.end();
    };
    vandrel::UnpackOptions options;
    options.check = vandrel::ExpectFiles(askedFor);
    options.fileCap = [cap = vandrel::StationFileCap()](const vandrel::ArchiveEntry&) { return cap; };
    options.watch = watch;
    if (!vandrel::UnpackPrivately(archive, folder, entries, error, options)) return false;

    std::vector<std::pair<std::string, std::string>> moves;  // unpacked file, code
    // The files on disk are checked again by the same name rules, and then by their content.
    // directory_iterator gives no set order, so `installed` follows this order, not the order of
    // `wanted`.
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        // Skipping directories is harmless because the loop looks only at the top level of
        // `folder`.
        if (e.is_directory()) continue;  // folders of the archive unpack empty
        const std::string code = pub_PATH::CodeFromFileName(name);
        if (code.empty() || name != code + "_TRA.xml") {
            error = reason::Tagged(reason::kAnswerNotStation, "The answer holds a file that is not a station document: " + name);
            return false;
        }
        if (std::find(wanted.begin(), wanted.end(), code) == wanted.end()) {
            error = reason::Tagged(reason::kAnswerNotAsked, "The answer holds a station that was not asked for: " + name);
            return false;
        }
        std::string why;
        // The content is checked against the code taken from the file name, and `why` carries the
        // checker's reason.
        if (!cls_XML::IsStationDocument(e.path().string(), why, code)) {
            error = name + ": " + why;
            return false;
        }
        const std::string local = (fs::path(dataFolder) / (code + "_TRA.xml")).string();
        if (vandrel::IsLockedOnDisk(local).value_or(false)) {
            error = reason::Tagged(reason::kAnswerLocked, "The local document is open in an editor: " + code + "_TRA.xml");
            return false;
        }
        // Nothing is moved until every file of the answer has passed all of the checks above.
        moves.emplace_back(e.path().string(), code);
    }
    // Each under its document's guard: an editor that opened the station
    // since the check above keeps it, and the import stops there.
    for (const auto& [file, code] : moves) {
        std::string why;
        switch (vandrel::ReplaceStationFile(file, (fs::path(dataFolder) / (code + "_TRA.xml")).string(), why)) {
            case vandrel::StationReplace::Replaced: installed.push_back(code); break;
            case vandrel::StationReplace::InUse:
                error = reason::Tagged(reason::kAnswerLocked, "The local document is open in an editor: " + code + "_TRA.xml");
                return false;
            case vandrel::StationReplace::Failed:
                error = reason::Tagged(reason::kFileWrite, "Cannot move " + code + "_TRA.xml into the data folder: " + why);
                return false;
        }
    }
    // An answer that unpacks to no files gives true, with `installed` empty.
    return true;
}

}  // namespace manager
