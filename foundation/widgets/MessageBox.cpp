#include "MessageBox.h"

#include "FormTexts.h"
#include "Xml.h"
#include "ReasonMessages.h"
#include "pub_LANG.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>
#include <QLibraryInfo>
#include <QTranslator>
#include <QPushButton>

#include <algorithm>
#include <map>

namespace vandrel {
namespace {

QMessageBox::StandardButton ButtonOf(int answer) {
    switch (answer) {
        case pub_LANG::kOk: return QMessageBox::Ok;
        case pub_LANG::kCancel: return QMessageBox::Cancel;
        case pub_LANG::kAbort: return QMessageBox::Abort;
        case pub_LANG::kRetry: return QMessageBox::Retry;
        case pub_LANG::kIgnore: return QMessageBox::Ignore;
        case pub_LANG::kYes: return QMessageBox::Yes;
        case pub_LANG::kNo: return QMessageBox::No;
        default: return QMessageBox::NoButton;
    }
}

// A box as wide as its title needs, so that the window manager does not cut
// it: Qt sizes a message box by its text alone, and our titles ("Завершення
// роботи редактора маневрових районів...") are often longer than the text.
// The title is measured in the bold face title bars use, with room for the
// bar's icon and buttons; never wider than most of the screen.
void FitTitle(QMessageBox& box) {
    QFont bold = box.font();
    bold.setBold(true);
    int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 120;
    if (const QScreen* screen = box.screen()) width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

MessageBoxLayout LayoutForStyle(int style) {
    MessageBoxLayout layout;
    layout.answers = pub_LANG::AnswersOfStyle(style);
    switch (style & 0xF0) {
        case 16: layout.icon = QMessageBox::Critical; break;
        case 32: layout.icon = QMessageBox::Question; break;
        case 48: layout.icon = QMessageBox::Warning; break;
        case 64: layout.icon = QMessageBox::Information; break;
        default: layout.icon = QMessageBox::NoIcon;
    }
    layout.defaultAnswer = pub_LANG::DefaultAnswer(style);
    return layout;
}

int ShowMessageBox(const pub_LANG::Message& message, QWidget* parent) {
    const MessageBoxLayout layout = LayoutForStyle(message.style);
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("msg_%1").arg(message.number));
    box.setIcon(layout.icon);
    box.setWindowTitle(Q(message.title));
    QString text = Q(message.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
    // A library's or a server's own words only under "Show details".
    if (!pub_LANG::PresentedDetails().empty()) {
        QString details = Q(pub_LANG::PresentedDetails());
        details.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        box.setDetailedText(details);
    }
    std::map<QAbstractButton*, int> answers;
    for (int a : layout.answers) {
        QAbstractButton* b = box.addButton(ButtonOf(a));
        answers[b] = a;
        if (a == layout.defaultAnswer) box.setDefaultButton(qobject_cast<QPushButton*>(b));
    }
    for (int a : layout.answers)
        if (a == pub_LANG::kCancel) box.setEscapeButton(ButtonOf(a));
    FitTitle(box);
    box.exec();
    const auto it = answers.find(box.clickedButton());
    if (it != answers.end()) return it->second;
    return std::find(layout.answers.begin(), layout.answers.end(), pub_LANG::kCancel) != layout.answers.end()
               ? pub_LANG::kCancel
               : layout.defaultAnswer;
}

void InstallMessageBoxPresenter() {
    // Unattended runs (scripts, process tests) name a file in this variable:
    // messages are written there and answered by their default button.
    const QString log = qEnvironmentVariable("VANDREL_MESSAGE_LOG");
    if (!log.isEmpty()) {
        pub_LANG::SetPresenter([log](const pub_LANG::Message& m) {
            QFile file(log);
            if (file.open(QIODevice::Append)) {
                QString text = Q(m.text);
                text.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
                file.write(QStringLiteral("%1|%2|%3\n").arg(m.number).arg(Q(m.title), text).toUtf8());
            }
            return pub_LANG::DefaultAnswer(m.style);
        });
        return;
    }
    pub_LANG::SetPresenter([](const pub_LANG::Message& m) { return ShowMessageBox(m); });
}

namespace {

// Answers for the Qt texts that Qt's own translation does not have, from the
// language file; nothing for the rest, so that Qt's translation answers.
class LanguageFileQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        const xmlNodePtr texts = vandrel::FirstChildElement(pub_LANG::PublicNode(), "QT_TEXTs");
        for (xmlNodePtr entry : vandrel::ChildElements(texts, "QT_TEXT")) {
            if (vandrel::AttrOr(entry, "CONTEXT") == context && vandrel::AttrOr(entry, "SOURCE") == sourceText)
                return QString::fromStdString(pub_LANG::LangText(entry, pub_LANG::Fallback::Empty));
        }
        return {};
    }
};

}  // namespace

bool InstallQtTranslation(const std::string& languageCode) {
    const QString locale = languageCode == "RUS" ? QStringLiteral("ru") : languageCode == "UKR" ? QStringLiteral("uk") : QString();
    if (locale.isEmpty() || !qApp) return false;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    if (!QCoreApplication::installTranslator(translator)) return false;
    // Installed last, asked first.
    QCoreApplication::installTranslator(new LanguageFileQtTexts(qApp));
    return true;
}

}  // namespace vandrel
