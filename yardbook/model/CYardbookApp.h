// The parks-and-tracks editor's own access to its files: the language file
// and its numbered messages, XML files, dictionaries and transforms, and the
// error box of the XML services.
//
// Unlike the other programs, this editor finds every file relative to the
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
#include "Xml.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace yardbook {

// The three kinds of built-in texts, each with its own title and box style.
enum class BuiltIn { Error, Warning, Confirmation };

// Whether a missing dictionary or transform is told to the user. The lists
// of the dialogs only get shorter without one; the data layer reports it.
enum class MissingFile { Report, Silent };

// The selection remembered between runs in `Yardbook_Editor` of vandrel.ini.
struct RememberedSelection {
    int parkSystem = 0;
    int park = 0;
    int track = 0;
};

// Title, text and box style of one numbered message.
struct MessageInfo {
    std::string title;
    std::string text;
    int style = -1;  // -1: the message or its BTN is missing
};

class CYardbookApp : public editor_link::CLinkFileAccess {
public:
    CYardbookApp();
    ~CYardbookApp() override;

    // --- language ----------------------------------------------------------
    // `Pub`/`Lang` of vandrel.ini, upper-cased ("UKR" without the file), then
    // Lang/Yardbook.xml when it exists. A missing language file is no error:
    // every text is then the built-in one.
    void LoadLanguage();
    // For tests and tools: an explicit code and language document.
    void SetLanguage(const std::string& code, vandrel::XmlDoc document);
    const std::string& LangCode() const { return m_langCode; }
    xmlDocPtr LangDocument() const { return m_lang.get(); }

    // Text of `//FORM[@NAME="frm_PARKS_TRACKS"]` + tail + "/" + code; "" when
    // there is no language file, no code or no such node.
    std::string FormLangText(const std::string& tail) const;
    // The element's child named by the language code, else the element's own text.
    std::string LangChildText(const xmlNode* element) const;

    // --- settings ----------------------------------------------------------
    // `Yardbook_Editor` of vandrel.ini: the remembered selection, taken only
    // when `Station` names the station being opened; read by the C library's
    // integer rule. Nothing without the settings file.
    void ReadSettings(int stationCode);
    // Writes Station (-1 without one) and the selection; false when there is
    // no settings file (nothing is written then) or it cannot be written.
    bool WriteSettings(int stationCode);
    RememberedSelection& Remembered() { return m_remembered; }
    const RememberedSelection& Remembered() const { return m_remembered; }

    // The station code of the command line: the first argument that is not an
    // option ("/" or "-" first), read by the C library's integer rule; -1
    // without one or when it is no code of 1 to 999999 (the six digits of a
    // station document's name), so that nothing else ever reaches a path.
    static int StationCodeArgument(const std::vector<std::string>& arguments);

    // --- messages ----------------------------------------------------------
    bool ReadMessage(int number, MessageInfo& info) const;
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
    vandrel::XmlDoc LoadXmlFile(const std::string& path) override;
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
        explicit BusyScope(const CYardbookApp& app);
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        const CYardbookApp& m_app;
    };

private:
    std::string m_langCode;
    vandrel::XmlDoc m_lang;
    vandrel::SharedDoc m_station;
    std::function<void(bool)> m_busy;
    RememberedSelection m_remembered;
};

}  // namespace yardbook
