// The small modal window that runs one request of the server exchange: the
// pictures move every 500 ms, the caption counts the seconds and the label
// follows the request (connecting, sending, waiting, receiving with the bytes
// so far). "Перервати", Escape and the window's close box all abort the
// request the same way; the window is modal until the request has ended, and
// an aborted request counts as failed without a message. Mode 1 downloads,
// mode 2 uploads. With an unpacking, the window stays open once the answer
// is in and shows the unpacking, run off its thread, until it has ended;
// cancelling then stops the archiver and removes what it had written. A
// refused unpacking is not told here: the caller tells it with its reason.
#pragma once

#include "FormTexts.h"
#include "UnpackJob.h"
#include "cls_XMLHTTP_FileTransfer.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <vector>

class QLabel;
class QPushButton;

namespace manager {

class frm_TRANSFER : public QDialog {
    Q_OBJECT
public:
    // `unpack`, when given, runs once the answer has arrived.
    frm_TRANSFER(cls_XMLHTTP_FileTransfer& transfer, int mode, QWidget* parent = nullptr, UnpackJob* unpack = nullptr);

    bool Succeeded() const {
        return m_transfer.Successfull() && !m_cancelled && (!m_unpack || m_unpack->Succeeded());
    }
    // Whether the answer is in and being unpacked.
    bool Unpacking() const { return m_unpacking; }
    bool Cancelled() const { return m_cancelled; }
    // The caption the window had when it opened, ": ", the seconds and " сек.".
    static QString CaptionAfter(const QString& caption, qint64 seconds);
    void Tick();
    int VisiblePicture() const;
    QPushButton* CancelButton() const { return m_cancel; }
    QString ActionText() const;
    // Escape: the same as "Перервати" while the request runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Run();
    // One look at the request, from the poll timer; ends the window when the
    // request has ended.
    void Poll();
    void Finish();
    void UpdateStatus(int state);
    void ShowUnpacked();
    void Cancel();
    // Tells why a request that was not aborted failed.
    void ShowFailure() const;

    vandrel::FormScope m_form{"frm_TRANSFER"};
    cls_XMLHTTP_FileTransfer& m_transfer;
    int m_mode;
    bool m_started = false;
    bool m_cancelled = false;
    bool m_running = false;
    UnpackJob* m_unpack;
    bool m_unpacking = false;
    QString m_caption;
    QElapsedTimer m_clock;
    QTimer m_timer;
    QTimer m_poll;
    QLabel* m_action;
    QPushButton* m_cancel;
    std::vector<QLabel*> m_pictures;
};

}  // namespace manager
