// The entries of the editor's lists: from a dictionary or a transform of the
// open station, or from language texts. A missing file gives fewer entries,
// never a message: a list only gets shorter.
#pragma once

#include "CYardbookApp.h"

#include <string>
#include <utility>
#include <vector>

namespace yardbook {

struct ListEntry {
    std::string text;
    int value = 0;
};

struct ListSource {
    std::string dictionary;  // Dic/<name>.xml; empty: the open station
    std::string transform;   // Xsl/<name>.xsl; empty: none
    std::string path = "//ITEM";
    std::string textChild = "NAME";
    std::string paramName = {};
    std::string paramValue = {};
    bool keepEmptyText = false;  // an entry whose text is empty stays
    bool needTextChild = false;  // an element without the text child is left out
};

// One entry per element of `path` with a CODE_OBJ attribute, in document
// order: LangChildText of the text child, CODE_OBJ by the C library's rule.
std::vector<ListEntry> ListEntries(CYardbookApp& app, const ListSource& source);

// One entry per language tail whose text is not empty, in the order given.
std::vector<ListEntry> LanguageEntries(const CYardbookApp& app, const std::vector<std::pair<std::string, int>>& tails);

}  // namespace yardbook
