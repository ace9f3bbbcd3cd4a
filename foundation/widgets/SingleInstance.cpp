/*
 * Keeps one instance per program and installation. A lock from pub_SHELL::InstanceGuard decides
 * which instance is first, and that one listens on a local socket. A later instance shows message
 * 1 and sends "raise" over the socket. The first then brings the window given to SetWindow to the
 * front.
 */
#include "SingleInstance.h"

#include "pub_LANG.h"
#include "pub_PATH.h"

#include <QLocalSocket>

namespace vandrel {

SingleInstance::SingleInstance(const std::string& program, QObject* parent)
    : QObject(parent), m_program(program), m_guard(program) {
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

QString SingleInstance::ServerName(const std::string& program) {
    // The installation key keeps two installations of the same program from reaching each other's
    // server.
    return QString::fromStdString("vandrel-" + pub_PATH::InstallationKey() + "-" + program);
}

bool SingleInstance::Check() {
    const QString name = ServerName(m_program);
    switch (m_guard.Acquire()) {
    case pub_SHELL::InstanceLock::Acquired:
        // A socket left by a crashed instance would stop listen().
        QLocalServer::removeServer(name);
        m_server.listen(name);
        return true;
    case pub_SHELL::InstanceLock::Unavailable: {
        // Not a second instance: no lock can be had, and the user is told
        // why rather than the program ending without a word.
        const std::string file = pub_SHELL::InstanceGuard::LockFilePath(m_program);
        // An empty lock path means no lock file could be placed, so the message names those two
        // places instead of a file.
        pub_LANG::ShowMessage(10, file.empty() ? "XDG_RUNTIME_DIR, ~/.cache/vandrel-runtime" : file, "", true);
        return false;
    }
    case pub_SHELL::InstanceLock::HeldByOther: break;
    }
    pub_LANG::ShowMessage(1, "", "", true);
    RaiseInstance(m_program);
    return false;
}

bool RaiseInstance(const std::string& program) {
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::ServerName(program));
    // Each wait is at most two seconds, so a first instance that does not answer delays the second
    // by at most about four seconds.
    if (!socket.waitForConnected(2000)) return false;
    socket.write("raise\n");
    const bool written = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    return written;
}

void SingleInstance::OnConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // m_window is a QPointer, so a window that has been closed leaves it null and the
            // request is ignored.
            if (socket->readAll().startsWith("raise") && m_window) BringToFront(m_window);
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void BringToFront(QWidget* window) {
    if (window->isMinimized()) window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace vandrel
