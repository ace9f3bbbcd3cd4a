// The own access of the two editors of the station's structure (parks and
// tracks, shunting areas) to their files: the language file and its numbered
// messages, XML files, dictionaries and transforms, and the error box of the
// XML services.
//
// Unlike the other programs, these editors find every file relative to the
// current directory (the installation folder when the manager starts it),
// letter case ignored per path component; shows a built-in text for every
// message the language file lacks; reads a language entry's child of the
// language code and nothing else; and turns "||" into line breaks. It uses the
// foundation's parser, transforms and message presenter for all of that.
//
// Failures are shown to the user here and come back as null or -1; nothing
// is thrown. One instance per program.
#pragma once

#include "EditorLink.h"
#include "EditorText.h"
#include "StationFile.h"
#include "Xml.h"

#include <functional>
#include <optional>
#include <string>

namespace editor_link {

// The three kinds of built-in texts, each with its own title and box style.
enum class BuiltIn { Error, Warning, Confirmation };

// Whether a missing dictionary or transform is told to the user. The lists
// of the dialogs only get shorter without one; the data layer reports it.
enum class MissingFile { Report, Silent };

// Title, text and box style of one numbered message.
struct MessageInfo {
    std::string title;
    std::string text;
    int style = -1;  // -1: the message or its BTN is missing
};

class CEditorApp : public CLinkFileAccess {
public:
    // `langFile`: the program's language file relative to the installation
    // folder ("Lang/Yardbook.xml"); `mainForm`: the FORM of its main window,
    // which holds the messages and entries read without a form name.
    CEditorApp(std::string langFile, std::string mainForm);
    ~CEditorApp() override;

    // --- language ----------------------------------------------------------
    // `Pub`/`Lang` of vandrel.ini, upper-cased ("UKR" without the file), then
    // the language file when it exists. A missing language file is no error:
    // every text is then the built-in one.
    void LoadLanguage();
    // For tests and tools: an explicit code and language document.
    void SetLanguage(const std::string& code, vandrel::XmlDoc document);
    const std::string& LangCode() const { return m_langCode; }
    xmlDocPtr LangDocument() const { return m_lang.get(); }

    // Text of `//FORM[@NAME="<main form>"]` + tail + "/" + code; "" when
    // there is no language file, no code or no such node.
    std::string FormLangText(const std::string& tail) const { return FormText(m_mainForm, tail); }
    // The same in the FORM named `form` (a control name, never outside input).
    std::string FormText(const std::string& form, const std::string& tail) const;
    // The element's child named by the language code, else the element's own text.
    std::string LangChildText(const xmlNode* element) const;

    // --- messages ----------------------------------------------------------
    bool ReadMessage(int number, MessageInfo& info) const { return ReadFormMessage(m_mainForm, number, info); }
    // Message `number` of the FORM named `form`; false when it has no text.
    bool ReadFormMessage(const std::string& form, int number, MessageInfo& info) const;
    // Message `number` of `form`, where each of its text, title and style
    // that the language file lacks is taken from `fallback`. The answer.
    int ShowFormMessage(const std::string& form, int number, const MessageInfo& fallback);
    // Shows a text that no language file holds (number 0) and returns the answer.
    int ShowBuiltInText(const MessageInfo& message);
    // Shows message `number` of the language file with %1, %2 filled in and
    // returns the answer (6 Yes, 7 No, ...), or -1 when the file has no text
    // for it and the caller must show its built-in text.
    int ShowNumberedMessage(int number, const std::string& text1 = {}, const std::string& text2 = {});
    // ShowNumberedMessage, falling back to `builtInText` (with its values
    // already in it) shown with the title and style of its kind.
    int Notify(int number, BuiltIn kind, const std::string& builtInText, const std::string& text1 = {},
               const std::string& text2 = {});
    void ShowServiceError(const vandrel::XmlError& error) override;

    // --- files -------------------------------------------------------------
    std::string CurrentFolder() const;  // ends with "/"
    // The full path of the file when one exists under that relative name,
    // else the relative name unchanged (the load that follows then reports it).
    std::string FindFile(const std::string& relative) const;
    std::optional<std::string> ExistingFile(const std::string& relative) override;

    // Messages 1 to 4 on failure. Blank text between elements is dropped;
    // a document type declaration is refused.
    vandrel::XmlDoc LoadXmlFile(const std::string& path) override { return LoadXmlFile(path, nullptr); }
    // The same for a station document: with `stamp`, the stamp of the bytes
    // loaded, which a later save compares the file with.
    vandrel::XmlDoc LoadXmlFile(const std::string& path, vandrel::StationFileStamp* stamp);
    // Null without a message when there is no source or no transform at that
    // path; the error box when the transform fails.
    vandrel::XmlDoc TransformWithParam(xmlDocPtr source, const std::string& xslPath, const std::string& paramName,
                                       const std::string& paramValue) override;
    // The dictionary Dic/<dicName>.xml (the open station without a name), run
    // through Xsl/<xslName>.xsl when a transform is named. Null when a file is
    // missing (message 2 unless `missing` is Silent) or does not load
    // (message 4, always: a broken installed file is worth knowing about).
    vandrel::SharedDoc ListDocument(const std::string& dicName, const std::string& xslName,
                                    const std::string& paramName = {}, const std::string& paramValue = {},
                                    MissingFile missing = MissingFile::Report);
    // LangChildText of //ITEM[@CODE_OBJ=code]/NAME in that list; "" when absent.
    std::string LookupName(const std::string& code, const std::string& dicName, const std::string& xslName = {});

    // --- the open station ---------------------------------------------------
    // The station document that the transforms of the windows read.
    void SetStationSource(vandrel::SharedDoc station) { m_station = std::move(station); }
    const vandrel::SharedDoc& StationSource() const { return m_station; }

    // Shown while a long operation runs (the windows install the wait cursor).
    void SetBusyIndicator(std::function<void(bool)> indicator) { m_busy = std::move(indicator); }
    class BusyScope {
    public:
        explicit BusyScope(const CEditorApp& app);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        const CEditorApp& m_app;
    };

private:
    std::string m_langFile;
    std::string m_mainForm;
    std::string m_langCode;
    vandrel::XmlDoc m_lang;
    vandrel::SharedDoc m_station;
    std::function<void(bool)> m_busy;
};

}  // namespace editor_link
