/*
 * Keeps one process-wide language state: the parsed language document, the upper-cased language
 * code, a stack of loaded window names, the message presenter, and the details of the message
 * being shown. Loading replaces the document, and every lookup reads it afterwards; before a load,
 * or after a failed one, the document is empty and lookups return null nodes and empty texts.
 * Texts are found in FORM or PUBLIC sections by NAME or NUM, and the child element named by the
 * language code is then chosen. Messages are filled with their parameters and passed to the
 * presenter. Tagged refusal reasons resolve through PUBLIC's REASONs.
 */
#include "pub_LANG.h"

#include "ReasonMessages.h"
#include "Reasons.h"
#include "Number.h"

#include "Text.h"
#include "pub_INI.h"
#include "pub_PATH.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace pub_LANG {
namespace {

// Starts with an empty document, not a null one, so Document() and the lookups have a tree to walk
// before any load.
struct State {
    vandrel::XmlDoc doc = vandrel::NewEmptyDoc();
    std::string code;
    std::vector<std::string> forms;
    Presenter presenter;
    std::string details;  // of the message being presented
};

// A function-local static is built on first use, so callers in other files' static initialisers
// still find it constructed.
State& S() {
    static State state;
    return state;
}

xmlNodePtr MessageNode(xmlNodePtr section, int number) {
    // NUM is compared as text: number 7 matches NUM="7" but not NUM="07".
    const std::string num = std::to_string(number);
    for (xmlNodePtr list : vandrel::ChildElements(section, "MESSAGEs"))
        for (xmlNodePtr msg : vandrel::ChildElements(list, "MSG"))
            if (vandrel::Attr(msg, "NUM") == num) return msg;
    return nullptr;
}

}  // namespace

bool LoadLanguageFrom(const std::string& path, const std::string& code) {
    // The code is set even when the file then fails to parse.
    SetCode(code);
    vandrel::XmlDoc doc = vandrel::ParseXmlFile(path, {vandrel::Blanks::Keep, false});
    const bool ok = doc != nullptr;
    // A failed parse discards any previously loaded document instead of keeping it.
    S().doc = ok ? std::move(doc) : vandrel::NewEmptyDoc();
    return ok;
}

bool LoadLanguage() {
    return LoadLanguageFrom(pub_PATH::InstalledFile(pub_PATH::LangFilePath()), pub_INI::GetIni("Pub", "Lang"));
}

std::string Code() { return S().code; }
// " de " becomes "DE", matching the upper-case language child elements.
void SetCode(const std::string& code) { S().code = QString::fromStdString(code).trimmed().toUpper().toStdString(); }
xmlDocPtr Document() { return S().doc.get(); }

std::string LangText(const xmlNode* entry, const std::string& code, Fallback fallback) {
    if (!entry) return {};
    // An empty code skips the child search and goes straight to the fallback.
    if (!code.empty())
        if (xmlNodePtr child = vandrel::FirstChildElement(entry, code)) return vandrel::NodeText(child);
    return fallback == Fallback::WholeText ? vandrel::NodeText(entry) : std::string();
}

std::string LangText(const xmlNode* entry, Fallback fallback) { return LangText(entry, Code(), fallback); }

// Searches the whole document for the first PUBLIC, while FormNode only looks at the root's direct
// FORM children.
xmlNodePtr PublicNode() { return vandrel::FindDescendant(reinterpret_cast<xmlNodePtr>(Document()), "PUBLIC"); }

xmlNodePtr FormNode(const std::string& formName) {
    xmlNodePtr root = xmlDocGetRootElement(Document());
    for (xmlNodePtr form : vandrel::ChildElements(root, "FORM"))
        if (vandrel::Attr(form, "NAME") == formName) return form;
    return nullptr;
}

void PushForm(const std::string& formName) { S().forms.push_back(formName); }

void PopForm(const std::string& formName) {
    auto& forms = S().forms;
    // Searching from the back removes only the latest entry of that name: popping A from A, B, A
    // leaves A, B. A name not on the stack changes nothing.
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        if (*it == formName) {
            // std::next(it).base() is the forward iterator to the element that it points at.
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
    // XPath compares the attribute as a number here, so CODE_OBJ="007" matches code 7.
    xmlNodePtr item = vandrel::SelectFirst(dictionary, "//ITEM[@CODE_OBJ=" + std::to_string(code) + "]");
    if (!item) return {};
    if (isAttribute) return vandrel::AttrOr(item, name.c_str());
    // The name becomes an element name, so anything that is not a valid XML name reads as empty.
    if (!vandrel::IsValidXmlName(name)) return {};
    return LangText(vandrel::FirstChildElement(item, name));
}

std::string FillMessageText(std::string text, const std::string& p1, const std::string& p2) {
    vandrel::ReplaceAll(text, "<BR>", "\r\n");
    // Replacing in sequence means a p1 containing "%2" is filled too: p1 "%2" with p2 "x" yields
    // "x". Parameters containing "<BR>" stay literal.
    vandrel::ReplaceAll(text, "%1", p1);
    vandrel::ReplaceAll(text, "%2", p2);
    return text;
}

Message LookupMessage(xmlNodePtr section, int number, const std::string& p1, const std::string& p2) {
    Message m;
    m.number = number;
    xmlNodePtr msg = MessageNode(section, number);
    // An unknown number still returns its number, with empty texts and style 0.
    if (!msg) return m;
    m.found = true;
    m.title = LangText(vandrel::FirstChildElement(msg, "TITLE"));
    m.text = FillMessageText(LangText(vandrel::FirstChildElement(msg, "TEXT")), p1, p2);
    // A missing BTN reads as style 0, the single OK button.
    m.style = vandrel::number::CInt(vandrel::AttrOr(msg, "BTN", "0"));
    return m;
}

Message LookupMessage(int number, const std::string& p1, const std::string& p2, bool isPublic) {
    return LookupMessage(isPublic ? PublicNode() : FormNode(CurrentForm()), number, p1, p2);
}

const std::vector<int>& AnswersOfStyle(int style) {
    static const std::vector<std::vector<int>> buttons = {
        {kOk}, {kOk, kCancel}, {kAbort, kRetry, kIgnore}, {kYes, kNo, kCancel}, {kYes, kNo}, {kRetry, kCancel}};
    // The low four bits choose the button set. Sets 6 to 15 fall back to OK.
    const int set = style & 0x0F;
    return buttons[set < static_cast<int>(buttons.size()) ? static_cast<std::size_t>(set) : 0];
}

int DefaultAnswer(int style) {
    const std::vector<int>& b = AnswersOfStyle(style);
    // Bits 8 to 11 index the default button: style 0x0103 picks index 1 of Yes/No/Cancel, so kNo.
    // An index past the set yields the first button.
    const std::size_t index = static_cast<std::size_t>((style & 0x0F00) >> 8);
    return index < b.size() ? b[index] : b.front();
}

void SetPresenter(Presenter presenter) { S().presenter = std::move(presenter); }

int Present(const Message& m) {
    // Without a presenter nobody is asked, so the default button stands as the answer.
    if (S().presenter) return S().presenter(m);
    std::fprintf(stderr, "%s: %s\n", m.title.c_str(), m.text.c_str());
    return DefaultAnswer(m.style);
}

int ShowMessage(int number, const std::string& p1, const std::string& p2, bool isPublic) {
    return ShowMessage(number, p1, p2, isPublic, std::string());
}

int ShowMessage(int number, const std::string& p1, const std::string& p2, bool isPublic, const std::string& details) {
    const Message m = LookupMessage(number, p1, p2, isPublic);
    if (!m.found) return kNoAnswer;
    // Nested messages (a presenter that shows another) keep their own.
    const std::string outer = std::exchange(S().details, details);
    const int answer = Present(m);
    // The presenter can read this message's details through PresentedDetails while it runs.
    // Afterwards, the enclosing message's details return.
    S().details = outer;
    return answer;
}

const std::string& PresentedDetails() { return S().details; }

namespace {

// The REASON of a tagged text's tag, or null.
xmlNodePtr ReasonEntry(const std::string& tag) {
    // The tag may come from a file (a refused update is recorded in the
    // settings): only the letters of a tag ever reach the path.
    if (tag.empty() || tag.find_first_not_of("abcdefghijklmnopqrstuvwxyz._") != std::string::npos) return nullptr;
    const xmlNodePtr reasons = vandrel::FirstChildElement(PublicNode(), "REASONs");
    return vandrel::SelectFirst(reasons, "REASON[@NAME='" + tag + "']");
}

}  // namespace

std::string ReasonText(const std::string& tagged) { return ReasonText(tagged, std::string()); }

std::string ReasonText(const std::string& tagged, const std::string& value) {
    // Split's first part is the tag. An empty or disallowed tag finds no entry.
    const xmlNodePtr entry = ReasonEntry(vandrel::reason::Split(tagged).first);
    // The value embedded in the tagged text fills %1 unless the caller passes its own.
    return entry ? FillMessageText(LangText(entry), value.empty() ? vandrel::reason::Value(tagged) : value, "") : tagged;
}

std::string ReasonDetails(const std::string& tagged) {
    const auto [tag, detail] = vandrel::reason::Split(tagged);
    const xmlNodePtr more = ReasonEntry("detail");
    // Details need a known tag, a non-empty detail part and a "detail" REASON entry; the detail
    // fills that entry's %1.
    if (detail.empty() || !ReasonEntry(tag) || !more) return {};
    return FillMessageText(LangText(more), detail, "");
}

int ShowReason(int number, const std::string& tagged, const std::optional<std::string>& first, bool isPublic) {
    // With `first`, it becomes %1 and the reason %2. Otherwise the reason is %1 and %2 is empty.
    const std::string reason = ReasonText(tagged);
    return ShowMessage(number, first ? *first : reason, first ? reason : std::string(), isPublic,
                       ReasonDetails(tagged));
}

}  // namespace pub_LANG
