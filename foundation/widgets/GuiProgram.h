// What every windowed program does before its first window: the files it
// creates writable by the installation's group, its name for the platform,
// message boxes as the presenter of numbered messages, the language of the
// settings (its texts and Qt's own), a request to end the process that
// closes the windows as the user would, and, for a program that runs once
// per installation, the check for a first instance. Also what the
// programs started with a station take from their command line.
#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace vandrel {

class SingleInstance;

// A request to end the process (SIGTERM, SIGINT, SIGHUP): the platform's
// default, or the windows closed as the user's close would, so that a station
// document is unlocked on that way out too.
enum class OnTerminate { Default, CloseWindows };
enum class Instances { Many, One };

struct GuiProgramOptions {
    // The application name other programs and a second instance know the
    // program by. No display name is set: the platform would append it to
    // every caption and message-box title, which show the language file's
    // texts exactly.
    std::string name = {};
    OnTerminate onTerminate = OnTerminate::CloseWindows;
    Instances instances = Instances::Many;
    // The program's own loader of its language, returning the language code
    // (the two structure editors). Without one, pub_LANG loads the program's
    // language file and code from the settings.
    std::function<std::string()> loadLanguage = {};
};

// The started program. Keep it for the program's lifetime: with
// Instances::One it holds the instance that answers a second start.
class GuiProgram {
public:
    GuiProgram();
    GuiProgram(GuiProgram&&) noexcept;
    GuiProgram& operator=(GuiProgram&&) noexcept;
    ~GuiProgram();

    // With Instances::One: another instance runs, was asked to come to the
    // front and this one ends at once.
    bool AlreadyRunning() const { return m_alreadyRunning; }
    // The window brought to the front when a second instance asks.
    void SetWindow(QWidget* window);
    // The language code the program's texts were loaded in ("UKR", "RUS").
    const std::string& LangCode() const { return m_langCode; }

private:
    friend GuiProgram StartGuiProgram(const GuiProgramOptions& options);

    std::unique_ptr<SingleInstance> m_instance;
    std::string m_langCode;
    bool m_alreadyRunning = false;
};

// Call once, after the QApplication exists and before any message can be
// shown or a station document is locked. Fails in no way of its own: a
// missing language file leaves the texts empty and Qt's texts its defaults;
// a second instance is reported through AlreadyRunning().
GuiProgram StartGuiProgram(const GuiProgramOptions& options);

// The arguments of `commandLine` (the program's name first) that are no
// options, in order, as UTF-8: an argument that starts with "-", wherever it
// stands, is passed over, up to a lone "--" after which every argument
// counts. The program reads its station code and what follows from them.
// Fails in no way: a command line of options only gives an empty list.
std::vector<std::string> PositionalArguments(const QStringList& commandLine);
// The same of the running application's command line.
std::vector<std::string> PositionalArguments();

}  // namespace vandrel
