/*
 * Holds the loaded language file and answers lookups in it: texts of forms and controls,
 * dictionary items, numbered messages and tagged reasons, each picked in the language code set by
 * SetCode. One process-wide state keeps the parsed document, the code, a stack of open form names
 * and an optional presenter. LoadLanguage or LoadLanguageFrom must run before lookups find
 * anything; until then, or after a failed parse, the document is empty and lookups find nothing.
 * Messages come from the PUBLIC section or from the current form's section, are filled with their
 * parameters, then go to the presenter, or to stderr with the default answer when no presenter is
 * set.
 */
#include "pub_LANG.h"

#include "Reasons.h"
#include "Number.h"

#include "Text.h"
#include "pub_INI.h"
#include "pub_PATH.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pub_LANG {
namespace {

struct State {
    vandrel::XmlDoc doc = vandrel::NewEmptyDoc();
    std::string code;
    std::vector<std::string> forms;
    Presenter presenter;
};

// A function-local static, built on the first call, so every function here shares the one state.
State& S() {
    static State state;
    return state;
}

// Scans every MESSAGEs list under the section for the first MSG whose NUM equals the number as
// decimal text: message 5 matches NUM="5" but not "05". Null when none matches or the section is
// null.
xmlNodePtr MessageNode(xmlNodePtr section, int number) {
    const std::string num = std::to_string(number);
    for (xmlNodePtr list : vandrel::ChildElements(section, "MESSAGEs"))
        for (xmlNodePtr msg : vandrel::ChildElements(list, "MSG"))
            if (vandrel::Attr(msg, "NUM") == num) return msg;
    return nullptr;
}

}  // namespace

// The code is set even when parsing fails; a failed parse replaces the document with an empty one,
// so texts of an earlier language do not stay in use.
bool LoadLanguageFrom(const std::string& path, const std::string& code) {
    SetCode(code);
    vandrel::XmlDoc doc = vandrel::ParseXmlFile(path, {vandrel::Blanks::Keep, false});
    const bool ok = doc != nullptr;
    S().doc = ok ? std::move(doc) : vandrel::NewEmptyDoc();
    return ok;
}

bool LoadLanguage() {
    return LoadLanguageFrom(pub_PATH::InstalledFile(pub_PATH::LangFilePath()), pub_INI::GetIni("Pub", "Lang"));
}

std::string Code() { return S().code; }
// Kept trimmed and upper-case, so " en " becomes "EN", the child element name LangText looks for.
void SetCode(const std::string& code) { S().code = QString::fromStdString(code).trimmed().toUpper().toStdString(); }
xmlDocPtr Document() { return S().doc.get(); }

// The entry's child named by the code gives the text; without such a child, WholeText falls back
// to all of the entry's text and the other choice to "".
std::string LangText(const xmlNode* entry, const std::string& code, Fallback fallback) {
    if (!entry) return {};
    if (!code.empty())
        if (xmlNodePtr child = vandrel::FirstChildElement(entry, code)) return vandrel::NodeText(child);
    return fallback == Fallback::WholeText ? vandrel::NodeText(entry) : std::string();
}

std::string LangText(const xmlNode* entry, Fallback fallback) { return LangText(entry, Code(), fallback); }

xmlNodePtr PublicNode() { return vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(Document()), "PUBLIC"); }

xmlNodePtr FormNode(const std::string& formName) {
    xmlNodePtr root = xmlDocGetRootElement(Document());
    for (xmlNodePtr form : vandrel::ChildElements(root, "FORM"))
        if (vandrel::Attr(form, "NAME") == formName) return form;
    return nullptr;
}

void PushForm(const std::string& formName) { S().forms.push_back(formName); }

// Removes only the last occurrence of the name, so a form pushed twice stays current after one
// pop; an unknown name changes nothing.
void PopForm(const std::string& formName) {
    auto& forms = S().forms;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (*it == formName) {
            // std::next(it).base() is the forward iterator of the element the reverse iterator
            // points at.
            forms.erase(std::next(it).base());
            return;
        }
}

std::string CurrentForm() { return S().forms.empty() ? std::string() : S().forms.back(); }

xmlNodePtr ControlNode(const std::string& formName, const std::string& name) {
    for (xmlNodePtr list : vandrel::ChildElements(FormNode(formName), "CONTROLs"))
        for (xmlNodePtr control : vandrel::ChildElements(list, "CONTROL"))
            if (vandrel::Attr(control, "NAME") == name) return control;
    return nullptr;
}

std::string ControlText(const std::string& formName, const std::string& name) {
    return LangText(ControlNode(formName, name));
}

std::string ControlText(const std::string& name) { return ControlText(CurrentForm(), name); }

std::string DicText(xmlDocPtr dictionary, long long code, const std::string& name, bool isAttribute) {
    if (!dictionary) return {};
    // The first ITEM anywhere in the dictionary with that CODE_OBJ.
    xmlNodePtr item = vandrel::SelectFirst(dictionary, "//ITEM[@CODE_OBJ=" + std::to_string(code) + "]");
    if (!item) return {};
    if (isAttribute) return vandrel::AttrOr(item, name.c_str());
    // The name is used as an element name; one that is not a valid XML name gives "".
    if (!vandrel::IsValidXmlName(name)) return {};
    return LangText(vandrel::FirstChildElement(item, name));
}

std::string FillMessageText(std::string text, const std::string& p1, const std::string& p2) {
    // <BR> is replaced before the parameters, so a <BR> inside p1 or p2 stays as written; %1 goes
    // before %2, so a "%2" inside p1 is filled with p2 too.
    vandrel::ReplaceAll(text, "<BR>", "\r\n");
    vandrel::ReplaceAll(text, "%1", p1);
    vandrel::ReplaceAll(text, "%2", p2);
    return text;
}

Message LookupMessage(xmlNodePtr section, int number, const std::string& p1, const std::string& p2) {
    Message m;
    m.number = number;
    xmlNodePtr msg = MessageNode(section, number);
    if (!msg) return m;
    m.found = true;
    m.title = LangText(vandrel::FirstChildElement(msg, "TITLE"));
    m.text = FillMessageText(LangText(vandrel::FirstChildElement(msg, "TEXT")), p1, p2);
    // Without a BTN attribute the style is 0: OK alone.
    m.style = vandrel::number::CInt(vandrel::AttrOr(msg, "BTN", "0"));
    return m;
}

Message LookupMessage(int number, const std::string& p1, const std::string& p2, bool isPublic) {
    return LookupMessage(isPublic ? PublicNode() : FormNode(CurrentForm()), number, p1, p2);
}

const std::vector<int>& AnswersOfStyle(int style) {
    static const std::vector<std::vector<int>> buttons = {
        {kOk}, {kOk, kCancel}, {kAbort, kRetry, kIgnore}, {kYes, kNo, kCancel}, {kYes, kNo}, {kRetry, kCancel}};
    // The low four bits pick the button set; values 6 to 15 fall back to set 0, OK alone.
    const int set = style & 0x0F;
    return buttons[set < static_cast<int>(buttons.size()) ? static_cast<std::size_t>(set) : 0];
}

int DefaultAnswer(int style) {
    const std::vector<int>& b = AnswersOfStyle(style);
    // Bits 8 to 11 pick the default button within the set: style 0x0104 gives Yes/No with No as
    // default; an index past the set's end gives its first button.
    const std::size_t index = static_cast<std::size_t>((style & 0x0F00) >> 8);
    return index < b.size() ? b[index] : b.front();
}

void SetPresenter(Presenter presenter) { S().presenter = std::move(presenter); }

int Present(const Message& m) {
    if (S().presenter) return S().presenter(m);
    std::fprintf(stderr, "%s: %s\n", m.title.c_str(), m.text.c_str());
    return DefaultAnswer(m.style);
}

int ShowMessage(int number, const std::string& p1, const std::string& p2, bool isPublic) {
    const Message m = LookupMessage(number, p1, p2, isPublic);
    // A message missing from the file shows nothing and answers kNoAnswer.
    if (!m.found) return kNoAnswer;
    return Present(m);
}

std::string ReasonText(const std::string& tagged) {
    const auto [tag, detail] = vandrel::reason::Split(tagged);
    // The tag may come from a file (a refused update is recorded in the
    // settings): only the letters of a tag ever reach the path.
    if (tag.empty() || tag.find_first_not_of("abcdefghijklmnopqrstuvwxyz._") != std::string::npos) return tagged;
    const xmlNodePtr reasons = vandrel::FirstChildElement(PublicNode(), "REASONs");
    const xmlNodePtr entry = vandrel::SelectFirst(reasons, "REASON[@NAME='" + tag + "']");
    if (!entry) return tagged;
    const std::string text = LangText(entry);
    const xmlNodePtr more = vandrel::SelectFirst(reasons, "REASON[@NAME='detail']");
    // Without a detail, or without a 'detail' REASON, only the reason's text; otherwise the detail
    // fills %1 of the 'detail' entry on a line of its own.
    if (detail.empty() || !more) return text;
    return text + "\r\n" + FillMessageText(LangText(more), detail, "");
}

}  // namespace pub_LANG
