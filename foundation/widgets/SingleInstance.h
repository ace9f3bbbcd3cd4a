// One running instance of a program per installation. A second instance
// shows public message 1, asks the first to bring its window to the front
// (restored when minimised) and ends; the first keeps running unchanged.
#pragma once

#include "pub_SHELL.h"

#include <QLocalServer>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

namespace vandrel {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const std::string& program, QObject* parent = nullptr);

    // True when this is the only instance; otherwise the first one was asked
    // to come to the front and the caller ends at once.
    bool Check();
    // The window that comes to the front when a second instance asks.
    void SetWindow(QWidget* window) { m_window = window; }
    static QString ServerName(const std::string& program);

private:
    void OnConnection();

    std::string m_program;
    pub_SHELL::InstanceGuard m_guard;
    QLocalServer m_server;
    QPointer<QWidget> m_window;
};

// Asks the running instance of `program` of this installation to bring its
// window to the front. False when none answers.
bool RaiseInstance(const std::string& program);

// Restores a minimised window and brings it to the front.
void BringToFront(QWidget* window);

}  // namespace vandrel
