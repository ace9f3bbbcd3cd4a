#include "MessageBox.h"

#include "FormTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QPushButton>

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

}  // namespace

MessageBoxSpec SpecForStyle(int style) {
    static const std::vector<std::vector<int>> sets = {
        {pub_LANG::kOk},
        {pub_LANG::kOk, pub_LANG::kCancel},
        {pub_LANG::kAbort, pub_LANG::kRetry, pub_LANG::kIgnore},
        {pub_LANG::kYes, pub_LANG::kNo, pub_LANG::kCancel},
        {pub_LANG::kYes, pub_LANG::kNo},
        {pub_LANG::kRetry, pub_LANG::kCancel},
    };
    MessageBoxSpec spec;
    const int set = style & 0x0F;
    spec.answers = set < static_cast<int>(sets.size()) ? sets[static_cast<std::size_t>(set)] : sets[0];
    switch (style & 0xF0) {
        case 16: spec.icon = QMessageBox::Critical; break;
        case 32: spec.icon = QMessageBox::Question; break;
        case 48: spec.icon = QMessageBox::Warning; break;
        case 64: spec.icon = QMessageBox::Information; break;
        default: spec.icon = QMessageBox::NoIcon;
    }
    spec.defaultAnswer = pub_LANG::DefaultAnswer(style);
    return spec;
}

int ShowMessageBox(const pub_LANG::Message& message, QWidget* parent) {
    const MessageBoxSpec spec = SpecForStyle(message.style);
    QMessageBox box(parent ? parent : QApplication::activeWindow());
    box.setObjectName(QStringLiteral("msg_%1").arg(message.number));
    box.setIcon(spec.icon);
    box.setWindowTitle(Q(message.title));
    QString text = Q(message.text);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(text);
    std::map<QAbstractButton*, int> answers;
    for (int a : spec.answers) {
        QAbstractButton* b = box.addButton(ButtonOf(a));
        answers[b] = a;
        if (a == spec.defaultAnswer) box.setDefaultButton(qobject_cast<QPushButton*>(b));
    }
    for (int a : spec.answers)
        if (a == pub_LANG::kCancel) box.setEscapeButton(ButtonOf(a));
    box.exec();
    const auto it = answers.find(box.clickedButton());
    if (it != answers.end()) return it->second;
    return std::find(spec.answers.begin(), spec.answers.end(), pub_LANG::kCancel) != spec.answers.end()
               ? pub_LANG::kCancel
               : spec.defaultAnswer;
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

}  // namespace vandrel
