/*
 * Implements the editors' access to the language file, numbered messages, XML files, dictionaries
 * and transforms. LoadLanguage fills m_langCode and m_lang, which FormText and ReadFormMessage
 * query by XPath. The Show and Notify methods build on ReadFormMessage and hand every box to
 * Present. ListDocument chains FindFile, LoadXmlFile and TransformWithParam, starting from
 * m_station when no dictionary is named. Load and transform failures are shown here through Notify
 * or ShowServiceError, so callers only see null or -1.
 */
#include "CEditorApp.h"

#include "CNumber.h"
#include "IniFile.h"
#include "Text.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <cstdio>

namespace editor_link {
namespace {

// The form name goes between the quotes as it stands, e.g. "Main" gives //FORM[@NAME="Main"], so
// only control names from the code are passed here.
std::string FormPath(const std::string& form) { return "//FORM[@NAME=\"" + form + "\"]"; }

struct BuiltInLook {
    const char* title;
    int style;
};

// Error, and any value not listed in the switch, falls through to the error title and style.
BuiltInLook LookOf(BuiltIn kind) {
    switch (kind) {
        case BuiltIn::Warning: return {"Увага!!!", 48};
        case BuiltIn::Confirmation: return {"Увага!!! Видалення даних.", 292};
        case BuiltIn::Error: break;
    }
    return {"Увага!!! Помилка!!!", 16};
}

// The message is marked found, so the presenter shows the given title, text and style; the
// presenter's answer is returned.
int Present(int number, const std::string& title, const std::string& text, int style) {
    pub_LANG::Message m;
    m.found = true;
    m.number = number;
    m.title = title;
    m.text = text;
    m.style = style;
    return pub_LANG::Present(m);
}

// False both for a missing path and for a folder.
bool IsFile(const std::string& path) {
    const QFileInfo info(QString::fromStdString(path));
    return info.exists() && info.isFile();
}

}  // namespace

CEditorApp::CEditorApp(std::string langFile, std::string mainForm)
    : m_langFile(std::move(langFile)), m_mainForm(std::move(mainForm)) {
    vandrel::InitXml();
}
CEditorApp::~CEditorApp() = default;

// --- language ----------------------------------------------------------------

void CEditorApp::LoadLanguage() {
    // The ini value is trimmed and upper-cased, so " ukr " becomes "UKR". Resetting m_lang first
    // means a language file that fails to load leaves no earlier document behind.
    const auto ini = ExistingFile("vandrel.ini");
    m_langCode = ini ? QString::fromStdString(vandrel::IniFile::Get(*ini, "Pub", "Lang")).trimmed().toUpper().toStdString()
                     : std::string("UKR");
    m_lang.reset();
    if (const auto file = ExistingFile(m_langFile)) m_lang = LoadXmlFile(*file);
}

void CEditorApp::SetLanguage(const std::string& code, vandrel::XmlDoc document) {
    m_langCode = code;
    m_lang = std::move(document);
}

std::string CEditorApp::FormText(const std::string& form, const std::string& tail) const {
    // The code comes from the settings; only an element name may reach the expression.
    if (!m_lang || !vandrel::IsValidXmlName(m_langCode)) return {};
    // With form "Main", tail "/TITLE" and code "UKR", this reads //FORM[@NAME="Main"]/TITLE/UKR.
    return vandrel::NodeText(vandrel::SelectFirst(m_lang.get(), FormPath(form) + tail + "/" + m_langCode));
}

std::string CEditorApp::LangChildText(const xmlNode* element) const {
    return pub_LANG::LangText(element, m_langCode, pub_LANG::Fallback::WholeText);
}

// --- messages ------------------------------------------------------------------

bool CEditorApp::ReadFormMessage(const std::string& form, int number, MessageInfo& info) const {
    // Resetting first means a false return always leaves an empty title and text and style -1.
    info = MessageInfo{};
    if (!m_lang) return false;
    // Number 5 of form "Main" gives //FORM[@NAME="Main"]//MSG[@NUM="5"].
    const std::string msgPath = FormPath(form) + "//MSG[@NUM=\"" + std::to_string(number) + "\"]";
    const xmlNodePtr msg = vandrel::SelectFirst(m_lang.get(), msgPath);
    // An invalid code skips only the texts; the BTN style is still read below.
    if (vandrel::IsValidXmlName(m_langCode)) {
        info.title = vandrel::NodeText(vandrel::SelectFirst(m_lang.get(), msgPath + "/TITLE/" + m_langCode));
        info.text = vandrel::NodeText(vandrel::SelectFirst(m_lang.get(), msgPath + "/TEXT/" + m_langCode));
    }
    // BTN is read by atoi rules, so "abc" gives style 0 and a missing BTN keeps -1.
    if (const auto btn = vandrel::Attr(msg, "BTN")) info.style = cnumber::CInt(*btn);
    return !info.text.empty();
}

int CEditorApp::ShowNumberedMessage(int number, const std::string& text1, const std::string& text2) {
    MessageInfo info;
    if (!ReadMessage(number, info)) return -1;
    std::string text = info.text;
    vandrel::ReplaceAll(text, "%1", text1);
    vandrel::ReplaceAll(text, "%2", text2);
    // A message without a usable style still has to be seen; it gets a plain
    // OK box, whose answer is never taken for a Yes.
    const int style = info.style < 0 ? 0 : info.style;
    return Present(number, info.title, BreakLines(std::move(text)), style);
}

int CEditorApp::Notify(int number, BuiltIn kind, const std::string& builtInText, const std::string& text1,
                         const std::string& text2) {
    // -1 is the only answer meaning the language file lacks the text; the built-in box still
    // carries the message number.
    const int answer = ShowNumberedMessage(number, text1, text2);
    if (answer != -1) return answer;
    const BuiltInLook look = LookOf(kind);
    return Present(number, look.title, BreakLines(builtInText), look.style);
}

int CEditorApp::ShowFormMessage(const std::string& form, int number, const MessageInfo& fallback) {
    MessageInfo info;
    // The result is ignored, because each field missing from the language file is filled from
    // `fallback` one by one; a style of -1 in both ends as 0.
    ReadFormMessage(form, number, info);
    if (info.text.empty()) info.text = fallback.text;
    if (info.title.empty()) info.title = fallback.title;
    if (info.style < 0) info.style = fallback.style < 0 ? 0 : fallback.style;
    return Present(number, info.title, BreakLines(info.text), info.style);
}

int CEditorApp::ShowBuiltInText(const MessageInfo& message) {
    return Present(0, message.title, BreakLines(message.text), message.style < 0 ? 0 : message.style);
}

void CEditorApp::ShowServiceError(const vandrel::XmlError& error) {
    char code[16];
    // The code is shown as eight hex digits of its 32-bit pattern: CoreError::Busy (-12) prints
    // fffffff4, a libxml2 code 4 prints 00000004.
    std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(static_cast<std::uint32_t>(error.code)));
    std::string text = " Код = ";
    text += code;
    text += "\n Кодовое значение = " + error.text + "\n Источник = " + error.source + "\n Описание = " +
            error.description + "\n";
    Present(0, "Ошибки COM:", text, 16);
}

// --- files ---------------------------------------------------------------------

std::string CEditorApp::CurrentFolder() const {
    QString folder = QDir::currentPath();
    // QDir::currentPath uses "/" as separator, so one "/" is added when missing.
    if (!folder.endsWith('/')) folder += '/';
    return folder.toStdString();
}

std::string CEditorApp::FindFile(const std::string& relative) const {
    if (relative.empty()) return relative;
    // An empty name is returned at once, before any lookup.
    const std::string full = pub_PATH::ResolveInstalled(CurrentFolder(), relative);
    return IsFile(full) ? full : relative;
}

std::optional<std::string> CEditorApp::ExistingFile(const std::string& relative) {
    const std::string path = FindFile(relative);
    // FindFile hands back the relative name when nothing was found under the folder, so that name
    // is checked again as given.
    if (path.empty() || !IsFile(path)) return std::nullopt;
    return path;
}

vandrel::XmlDoc CEditorApp::LoadXmlFile(const std::string& path, vandrel::StationFileStamp* stamp) {
    if (path.empty()) {
        Notify(1, BuiltIn::Error, "Не задане ім'я XML файлу для відкриття.");
        return nullptr;
    }
    if (!IsFile(path)) {
        Notify(2, BuiltIn::Error, "Не знайдено файл " + path + ".", path);
        return nullptr;
    }
    // Blank text is dropped and a document type is refused; no XmlError is asked for, so message 4
    // shows only the path as %1.
    vandrel::XmlDoc doc = vandrel::ParseStationFile(path, {vandrel::Blanks::Drop, true}, nullptr, stamp);
    if (!doc) {
        Notify(4, BuiltIn::Error, "Помилка при завантажені файлу " + path + ".", path);
        return nullptr;
    }
    return doc;
}

vandrel::XmlDoc CEditorApp::TransformWithParam(xmlDocPtr source, const std::string& xslPath,
                                                 const std::string& paramName, const std::string& paramValue) {
    // A missing source or transform file returns null without a message; a transform that is found
    // but does not parse is reported by LoadXmlFile.
    if (!source) return nullptr;
    const std::string path = TrimWhite(xslPath);
    if (path.empty() || !IsFile(path)) return nullptr;
    vandrel::XmlDoc stylesheet = LoadXmlFile(path);
    if (!stylesheet) return nullptr;
    // The value is an XPath expression: a text carries its own quotes.
    if (!paramName.empty() && !paramValue.empty()) pub_XML::SetXslParam(stylesheet.get(), paramName, paramValue);
    pub_XML::TransformResult result = pub_XML::TransformWith(source, stylesheet.get());
    if (!result.error.Empty()) {
        // Empty source and description are filled before the error box, so it always names the
        // transform file.
        if (result.error.source.empty()) result.error.source = path;
        if (result.error.description.empty()) result.error.description = "The transform gave no result";
        ShowServiceError(result.error);
        return nullptr;
    }
    return std::move(result.owned);
}

vandrel::SharedDoc CEditorApp::ListDocument(const std::string& dicName, const std::string& xslName,
                                            const std::string& paramName, const std::string& paramValue,
                                            MissingFile missing) {
    // Without a dictionary name the source is the open station, which may itself be null.
    vandrel::SharedDoc source = m_station;
    const std::string dic = TrimWhite(dicName);
    if (!dic.empty()) {
        const std::string path = FindFile("Dic/" + dic + ".xml");
        // Silent only skips the message for a missing file; a file that exists but fails to load
        // is still reported.
        if (missing == MissingFile::Silent && !IsFile(path)) return nullptr;
        vandrel::XmlDoc loaded = LoadXmlFile(path);
        if (!loaded) return nullptr;
        source = vandrel::Share(std::move(loaded));
    }
    const std::string xsl = TrimWhite(xslName);
    if (xsl.empty()) return source;
    // The dictionary path is searched relative to the current folder, the transform path the same
    // way.
    return vandrel::Share(TransformWithParam(source.get(), FindFile("Xsl/" + xsl + ".xsl"), paramName, paramValue));
}

std::string CEditorApp::LookupName(const std::string& code, const std::string& dicName, const std::string& xslName) {
    if (code.empty()) return {};
    const vandrel::SharedDoc list = ListDocument(dicName, xslName);
    if (!list) return {};
    // The code is quoted by XPathLiteral; each call reads and transforms the dictionary again.
    return LangChildText(vandrel::SelectFirst(list.get(), "//ITEM[@CODE_OBJ=" + XPathLiteral(code) + "]/NAME"));
}

CEditorApp::BusyScope::BusyScope(const CEditorApp& app) : m_app(app) {
    // The indicator is checked at both ends; scopes are not counted, so an inner scope's end sends
    // false while an outer one still runs.
    if (m_app.m_busy) m_app.m_busy(true);
}

CEditorApp::BusyScope::~BusyScope() {
    if (m_app.m_busy) m_app.m_busy(false);
}

}  // namespace editor_link
