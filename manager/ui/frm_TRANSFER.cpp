#include "frm_TRANSFER.h"

#include "Images.h"
#include "Number.h"
#include "ReasonMessages.h"
#include "Reasons.h"
#include "pub_LANG.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSizePolicy>

using vandrel::Q;

namespace manager {

frm_TRANSFER::frm_TRANSFER(cls_XMLHTTP_FileTransfer& transfer, int mode, QWidget* parent, UnpackJob* unpack)
    : QDialog(parent), m_transfer(transfer), m_mode(mode), m_unpack(unpack) {
    setObjectName(QStringLiteral("frm_TRANSFER"));
    // No close box: the request ends by itself or by "Перервати".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* grid = new QGridLayout(this);
    auto picture = [this](const char* name, const QString& image, int size) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setProperty("image", true);
        l->setPixmap(vandrel::ImageIcon(image).pixmap(size, size));
        return l;
    };
    const bool download = mode == 1;
    grid->addWidget(picture("img_FROM", download ? "SERVER" : "WORKSTATION", 48), 0, 0);
    auto* row = new QHBoxLayout;
    for (int i = 0; i <= 12; ++i) {
        QLabel* p = picture(QStringLiteral("img_COPY(%1)").arg(i).toLatin1().constData(), "TRANSFER", 16);
        // A hidden picture keeps its place, so that the one shown moves
        // along the row.
        QSizePolicy policy = p->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        p->setSizePolicy(policy);
        p->setVisible(i == 0);
        p->setFixedWidth(18);
        row->addWidget(p);
        m_pictures.push_back(p);
    }
    grid->addLayout(row, 0, 1);
    grid->addWidget(picture("img_TO", download ? "WORKSTATION" : "SERVER", 48), 0, 2);
    m_action = new QLabel(this);
    m_action->setObjectName(QStringLiteral("lbl_ACTION"));
    grid->addWidget(m_action, 1, 0, 1, 3);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cmd_CANCEL"));
    grid->addWidget(m_cancel, 2, 2);
    vandrel::ApplyFormTexts(this, m_form.Name());
    m_caption = windowTitle();
    setMinimumWidth(460);
    // The caption grows by the seconds of the transfer.
    vandrel::FitCaption(this, CaptionAfter(m_caption, 9999));

    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &frm_TRANSFER::Tick);
    connect(m_cancel, &QPushButton::clicked, this, &frm_TRANSFER::Cancel);
    m_transfer.OnStateChange = [this](int state) { UpdateStatus(state); };
}

QString frm_TRANSFER::CaptionAfter(const QString& caption, qint64 seconds) {
    return caption + ": " + QString::number(seconds) + QStringLiteral(" сек.");
}

int frm_TRANSFER::VisiblePicture() const {
    for (std::size_t i = 0; i < m_pictures.size(); ++i)
        if (!m_pictures[i]->isHidden()) return static_cast<int>(i);
    return -1;
}

QString frm_TRANSFER::ActionText() const { return m_action->text(); }

void frm_TRANSFER::Cancel() {
    if (!m_running) return;
    if (m_unpacking) {
        // The archiver is killed and its folder removed; an unpacking that
        // ended just before counts as it ended.
        m_unpack->Stop();
        m_cancelled = !m_unpack->Succeeded();
    } else {
        m_cancelled = true;
        m_transfer.Abort();
    }
    Finish();
}

void frm_TRANSFER::reject() {
    if (m_running) Cancel();
    else QDialog::reject();
}

void frm_TRANSFER::Tick() {
    setWindowTitle(CaptionAfter(m_caption, m_clock.isValid() ? m_clock.elapsed() / 1000 : 0));
    if (m_unpacking) ShowUnpacked();
    else UpdateStatus(m_transfer.ReadyState());
    const int now = VisiblePicture();
    if (now >= 0) m_pictures[static_cast<std::size_t>(now)]->hide();
    m_pictures[static_cast<std::size_t>((now + 1) % static_cast<int>(m_pictures.size()))]->show();
}

void frm_TRANSFER::UpdateStatus(int state) {
    const auto kilobytes = [](std::int64_t bytes) { return vandrel::number::Integer((bytes + 1023) / 1024); };
    std::string text;
    if (m_transfer.WaitingToRetry())
        text = pub_LANG::FillMessageText(pub_LANG::ControlText(m_form.Name(), "lbl_ACTION(retry)"),
                                         vandrel::number::Integer(m_transfer.Retries() + 1), "");
    else if (state == 3)
        text = pub_LANG::FillMessageText(pub_LANG::ControlText(m_form.Name(), "lbl_ACTION(receive)"),
                                         kilobytes(m_transfer.Received()), "");
    else if (state == 1 && m_transfer.RequestSent())
        text = pub_LANG::ControlText(m_form.Name(), "lbl_ACTION(2)");  // sent: the answer is awaited
    else if (state == 1 && m_mode == 2 && m_transfer.Sent() > 0)
        text = pub_LANG::FillMessageText(pub_LANG::ControlText(m_form.Name(), "lbl_ACTION(send)"),
                                         kilobytes(m_transfer.Sent()), "");
    else
        text = pub_LANG::ControlText(m_form.Name(), "lbl_ACTION(" + std::to_string(state) + ")");
    m_action->setText(Q(text));
}

void frm_TRANSFER::ShowUnpacked() {
    const std::int64_t kilobytes = (m_unpack->Written() + 1023) / 1024;
    m_action->setText(Q(pub_LANG::FillMessageText(pub_LANG::ControlText(m_form.Name(), "lbl_ACTION(unpack)"),
                                                  vandrel::number::Integer(kilobytes), "")));
}

void frm_TRANSFER::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started) return;
    m_started = true;
    QTimer::singleShot(0, this, &frm_TRANSFER::Run);
}

void frm_TRANSFER::closeEvent(QCloseEvent* event) {
    // The close box aborts, as "Перервати" does; the window itself closes
    // only when the request has ended.
    if (m_running) {
        event->ignore();
        Cancel();
    } else {
        QDialog::closeEvent(event);
    }
}

void frm_TRANSFER::Run() {
    m_clock.start();
    m_timer.start();
    m_running = true;
    if (!m_transfer.Start(m_mode == 2)) return Finish();
    UpdateStatus(m_transfer.ReadyState());
    // The request advances from the event loop of the window, so the picture,
    // the caption and the cancel button keep working without a loop of our own.
    m_poll.setInterval(10);
    connect(&m_poll, &QTimer::timeout, this, &frm_TRANSFER::Poll);
    m_poll.start();
}

void frm_TRANSFER::Poll() {
    if (m_unpacking) {
        ShowUnpacked();
        if (m_unpack->Finished()) Finish();
        return;
    }
    if (!m_transfer.Step(0)) return;
    if (m_unpack && m_transfer.Successfull()) {
        // The answer is in; the window stays while it is unpacked.
        m_unpacking = true;
        m_unpack->Start();
        ShowUnpacked();
        return;
    }
    Finish();
}

namespace {

const char* NetworkTag(NetworkReason why) {
    namespace reason = vandrel::reason;
    switch (why) {
    case NetworkReason::Resolve: return reason::kNetResolve;
    case NetworkReason::Connect: return reason::kNetConnect;
    case NetworkReason::Timeout: return reason::kNetTimeout;
    case NetworkReason::Certificate: return reason::kNetCertificate;
    case NetworkReason::Empty: return reason::kNetEmpty;
    case NetworkReason::TooSlow: return reason::kNetSlow;
    default: return reason::kNetOther;
    }
}

}  // namespace

void frm_TRANSFER::ShowFailure() const {
    namespace reason = vandrel::reason;
    // The reason in the user's language; what the server or the transfer
    // library said goes to the details only.
    const auto show = [](int number, const std::string& tagged, const std::string& value = {}) {
        pub_LANG::ShowMessage(number, pub_LANG::ReasonText(tagged, value), "", true, pub_LANG::ReasonDetails(tagged));
    };
    switch (m_transfer.Result()) {
    case TransferResult::HttpStatus: {
        // A refused login says so, rather than passing for a fault of the server.
        const long status = m_transfer.Status();
        const bool refused = status == 401 || status == 403;
        show(refused ? 6 : 3, reason::Tagged(reason::HttpTag(status), m_transfer.StatusLine()),
             vandrel::number::Integer(status));
        break;
    }
    case TransferResult::TooLarge:
        pub_LANG::ShowMessage(7, vandrel::number::Integer(m_transfer.MaxAnswerBytes / (1024 * 1024)), "", true);
        break;
    case TransferResult::Network:
        // A server whose certificate does not verify gets a message of its own.
        show(m_transfer.CertificateRefused() ? 9 : 8,
             reason::Tagged(NetworkTag(m_transfer.Reason()), m_transfer.StatusText()));
        break;
    case TransferResult::CannotWrite:
        show(8, reason::Tagged(reason::kNetWrite, m_transfer.StatusText()));
        break;
    case TransferResult::CannotRead:
        show(8, reason::Tagged(reason::kNetRead, m_transfer.StatusText()));
        break;
    case TransferResult::PlainHttp:
        show(8, reason::Tagged(reason::kNetPlain, m_transfer.StatusText()));
        break;
    case TransferResult::Running:
    case TransferResult::Succeeded:
    case TransferResult::Aborted:
        break;
    }
}

void frm_TRANSFER::Finish() {
    if (!m_running) return;
    m_poll.stop();
    m_running = false;
    m_timer.stop();
    // A refused unpacking is the caller's to tell, with its reason.
    if (!m_cancelled && !m_unpacking) ShowFailure();
    m_transfer.OnStateChange = nullptr;
    done(Succeeded() ? QDialog::Accepted : QDialog::Rejected);
}

}  // namespace manager
