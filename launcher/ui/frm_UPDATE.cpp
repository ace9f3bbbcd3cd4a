#include "frm_UPDATE.h"

#include "UpdatePackage.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

namespace launcher {

frm_UPDATE::frm_UPDATE(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frm_UPDATE"));
    // Nothing to close: the window goes when the update is in or refused.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* action = new QLabel(this);
    action->setObjectName(QStringLiteral("lbl_ACTION"));
    QFont bold = action->font();
    bold.setBold(true);
    action->setFont(bold);
    layout->addWidget(action);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 0);  // moves without a measure: the steps have no known length
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    auto* wait = new QLabel(this);
    wait->setObjectName(QStringLiteral("lbl_WAIT"));
    wait->setWordWrap(true);
    layout->addWidget(wait);
    vandrel::ApplyFormTexts(this, m_form.Name());
    setMinimumWidth(440);
}

bool frm_UPDATE::Apply(const std::string& archive, const std::string& baseFolder, const std::string& publicKeyFile,
                       std::string& reason) {
    // In the middle of the screen, where the eye goes while a program starts.
    adjustSize();
    if (const QScreen* where = screen()) move(where->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    std::atomic<bool> done{false};
    bool applied = false;
    std::thread worker([&] {
        applied = vandrel::update::Apply(archive, baseFolder, publicKeyFile, reason);
        done = true;
    });
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done) loop.quit();
    });
    poll.start(50);
    loop.exec();
    worker.join();
    close();
    return applied;
}

}  // namespace launcher
