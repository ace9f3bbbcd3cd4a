#include "GuiProgram.h"

#include "CloseOnTerminate.h"
#include "MessageBox.h"
#include "SingleInstance.h"
#include "pub_LANG.h"
#include "pub_SHELL.h"

#include <QApplication>
#include <QCommandLineParser>

namespace vandrel {

GuiProgram::GuiProgram() = default;
GuiProgram::GuiProgram(GuiProgram&&) noexcept = default;
GuiProgram& GuiProgram::operator=(GuiProgram&&) noexcept = default;
GuiProgram::~GuiProgram() = default;

void GuiProgram::SetWindow(QWidget* window) {
    if (m_instance) m_instance->SetWindow(window);
}

GuiProgram StartGuiProgram(const GuiProgramOptions& options) {
    GuiProgram program;
    pub_SHELL::ShareNewFilesWithGroup();
    QApplication::setApplicationName(QString::fromStdString(options.name));
    InstallMessageBoxPresenter();
    if (options.loadLanguage) {
        program.m_langCode = options.loadLanguage();
    } else {
        pub_LANG::LoadLanguage();
        program.m_langCode = pub_LANG::Code();
    }
    // Qt's own buttons speak the language of the settings from the first
    // message on.
    InstallQtTranslation(program.m_langCode);
    if (options.instances == Instances::One) {
        // The second instance's message is in the language just loaded.
        program.m_instance = std::make_unique<SingleInstance>(options.name);
        program.m_alreadyRunning = !program.m_instance->Check();
        if (program.m_alreadyRunning) return program;
    }
    // Asked before the document opens, the request is kept until the event
    // loop runs.
    if (options.onTerminate == OnTerminate::CloseWindows) CloseOnTerminate();
    return program;
}

std::vector<std::string> PositionalArguments(const QStringList& commandLine) {
    QCommandLineParser parser;
    // Options nobody declared are no error: they are left out.
    parser.parse(commandLine);
    std::vector<std::string> arguments;
    for (const QString& argument : parser.positionalArguments()) arguments.push_back(argument.toStdString());
    return arguments;
}

std::vector<std::string> PositionalArguments() { return PositionalArguments(QCoreApplication::arguments()); }

}  // namespace vandrel
