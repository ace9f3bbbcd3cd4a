// The files of the server exchange: the import list the server offers, the
// list that goes back, and the station documents of the server's answer.
// Everything here comes from outside and is checked before it reaches a path,
// an XPath or the data folder.
#pragma once

#include "Xml.h"

namespace vandrel {
struct UnpackWatch;
}

#include <string>
#include <vector>

namespace manager {

struct OfferedStation {
    std::string code;      // one to six digits
    std::string typeName;  // NAME of the station type
    std::string name;      // NAME_FULL_<language>
};

class ImportList {
public:
    // Loads Tmp/import_list.xml; a file that is no XML, or has a document
    // type, is refused.
    bool Load(const std::string& path, std::string& error);
    int StationCount() const;
    // The stations whose documents the data folder does not have yet, in
    // list order; a STATION whose CODE is not a station code is left out.
    std::vector<OfferedStation> NotPresent() const;
    // Writes the list that goes back: the declaration of windows-1251 and a
    // BODY of the chosen STATION elements, copied unchanged, in that order.
    bool SaveChoice(const std::string& path, const std::vector<std::string>& codes, std::string& error) const;

private:
    vandrel::XmlDoc m_doc;
};

// Unpacks the downloaded import list archive privately and takes from it
// only import_list.xml, which it writes to `listPath`. An archive that holds
// any other file is refused on its listing before anything is unpacked; a
// list above ListFileLimit() is refused on its listing or, at the latest,
// when the bytes it unpacks to reach the bound. `watch` may stop it from
// another thread.
bool TakeImportList(const std::string& archive, const std::string& listPath, std::string& error,
                    vandrel::UnpackWatch* watch = nullptr);

// Unpacks the server's answer into a private folder of `tmpFolder` and moves
// its station documents into `dataFolder`, replacing those of the same names.
// An answer that holds a file other than the documents of `wanted` is
// refused on its listing before anything is unpacked; a document above
// StationFileLimit() on its listing or, at the latest, when the bytes it
// unpacks to reach the bound.
// Every file of the answer must be named like a station document, be one, be
// of the station its name gives, and be one of `wanted`; a local document
// that an editor holds locked is not replaced. Otherwise nothing at all is
// moved. `installed` gets the codes moved in.
bool InstallStations(const std::string& archive, const std::string& dataFolder, const std::string& tmpFolder,
                     const std::vector<std::string>& wanted, std::vector<std::string>& installed, std::string& error,
                     vandrel::UnpackWatch* watch = nullptr);

}  // namespace manager
