/*
 * Turns a list document, taken from a dictionary or from a transform with one parameter, into
 * text-and-code entries, and turns language tails into entries carrying their given values. When
 * the list document cannot be had, the result is empty, with no message.
 */
#include "ListEntries.h"

#include "CNumber.h"

namespace yardbook {

std::vector<ListEntry> ListEntries(CYardbookApp& app, const ListSource& source) {
    std::vector<ListEntry> entries;
    const vandrel::SharedDoc list = app.ListDocument(source.dictionary, source.transform, source.paramName,
                                                     source.paramValue, MissingFile::Silent);
    if (!list) return entries;
    for (const xmlNode* item : vandrel::Select(list.get(), source.path)) {
        const auto code = vandrel::Attr(item, "CODE_OBJ");
        if (!code) continue;
        const xmlNode* child = vandrel::FirstChildElement(item, source.textChild);
        // Without needTextChild, an item lacking the text child still goes on, with a null child
        // passed to LangChildText.
        if (!child && source.needTextChild) continue;
        ListEntry entry{app.LangChildText(child), cnumber::CInt(*code)};
        if (entry.text.empty() && !source.keepEmptyText) continue;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ListEntry> LanguageEntries(const CYardbookApp& app, const std::vector<std::pair<std::string, int>>& tails) {
    std::vector<ListEntry> entries;
    for (const auto& [tail, value] : tails) {
        std::string text = app.FormLangText(tail);
        // Tails whose text is empty are dropped, so the result may be shorter than tails.
        if (!text.empty()) entries.push_back({std::move(text), value});
    }
    return entries;
}

}  // namespace yardbook
