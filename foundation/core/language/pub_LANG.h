// Language resources: the program's language file `Lang/<program>.xml`, the
// language code chosen by `Pub`/`Lang`, the texts of windows and controls, and
// numbered messages.
//
// The language document is loaded once at start and kept to the end. Lookups
// never fail towards the caller: what is missing reads as empty text. Showing a
// message goes through one presenter, which the window layer installs (a
// message box) and tests replace; without one, the text goes to the error
// output and the default button counts as the answer.
#pragma once

#include "Xml.h"

#include <functional>
#include <string>
#include <vector>

namespace pub_LANG {

// Loads LangFilePath() and the language code from the settings, upper-cased.
// A missing or broken file leaves an empty document. Returns whether a file
// was loaded.
bool LoadLanguage();
// The same for an explicit file and code (tools and tests).
bool LoadLanguageFrom(const std::string& path, const std::string& code);

std::string Code();
void SetCode(const std::string& code);
xmlDocPtr Document();

// How an entry without the child of the current language reads: the whole
// text of the entry (the manager, the act editor, the calculator) or nothing
// (the parks-and-tracks and shunting-areas editors).
enum class Fallback { WholeText, Empty };
std::string LangText(const xmlNode* entry, Fallback fallback = Fallback::WholeText);
std::string LangText(const xmlNode* entry, const std::string& code, Fallback fallback);

xmlNodePtr PublicNode();
xmlNodePtr FormNode(const std::string& formName);

// The window loaded last and still loaded; its FORM answers ControlText and
// form messages. The window layer pushes a window when it loads and pops it
// when it unloads.
void PushForm(const std::string& formName);
void PopForm(const std::string& formName);
std::string CurrentForm();

std::string ControlText(const std::string& name);
std::string ControlText(const std::string& formName, const std::string& name);
// The CONTROL element itself (for COLUMNs and TYPE), or null.
xmlNodePtr ControlNode(const std::string& formName, const std::string& name);

// In a dictionary, the ITEM whose CODE_OBJ equals `code` as a number: its
// attribute `name` when `isAttribute`, else LangText of its child `name`.
std::string DicText(xmlDocPtr dictionary, long long code, const std::string& name, bool isAttribute);

struct Message {
    bool found = false;
    int number = 0;
    std::string title;
    std::string text;  // "<BR>" already turned into CR LF, %1 and %2 filled in
    int style = 0;     // the message-box style: buttons + icon + default button
};

Message LookupMessage(int number, const std::string& p1, const std::string& p2, bool isPublic);
Message LookupMessage(xmlNodePtr section, int number, const std::string& p1, const std::string& p2);

// Text of a message with "<BR>", "%1" and "%2" replaced, case-sensitively, in
// that order.
std::string FillMessageText(std::string text, const std::string& p1, const std::string& p2);

// The reason of a refusal in the program's language: for a text tagged by
// vandrel::reason, the REASON of that name from the PUBLIC section, without
// the technical text, which goes to a message's details (ReasonMessages.h).
// An untagged text, or a tag the language file does not know, comes back as
// it is.
std::string ReasonText(const std::string& tagged);

// Answer codes of a message box.
enum Answer { kNoAnswer = 0, kOk = 1, kCancel = 2, kAbort = 3, kRetry = 4, kIgnore = 5, kYes = 6, kNo = 7 };
// The answers of the buttons of `style`, left to right (OK for an unknown
// set), and the answer of its default button.
const std::vector<int>& AnswersOfStyle(int style);
int DefaultAnswer(int style);

using Presenter = std::function<int(const Message&)>;
void SetPresenter(Presenter presenter);

// Shows a message made by the caller (the editors' built-in texts) through
// the presenter and returns the answer.
int Present(const Message& message);

// Shows the message and returns the answer; kNoAnswer when the language file
// has no such message.
int ShowMessage(int number, const std::string& p1 = {}, const std::string& p2 = {}, bool isPublic = false);

}  // namespace pub_LANG
