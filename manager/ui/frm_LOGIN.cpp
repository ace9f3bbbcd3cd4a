/*
 * Implements the login dialog. It fills in the saved login from the program's own settings and
 * reads a saved password for that login from the credential store, keeping it aside rather than in
 * the field. Password() returns the typed text, or else the remembered password while the login
 * still matches. ShowRemembered reruns on every login edit to update the placeholder and the OK
 * button. Confirm stores the login, blanks the Pass setting, then writes or removes the password
 * in the credential store according to the box, and accepts.
 */
#include "frm_LOGIN.h"

#include "pub_INI.h"
#include "pub_LANG.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using vandrel::Q;
using vandrel::S;

namespace manager {

// m_store is a reference, so the store must outlive the dialog.
frm_LOGIN::frm_LOGIN(CredentialStore& store, QWidget* parent) : QDialog(parent), m_store(store) {
    setObjectName(QStringLiteral("frm_LOGIN"));
    auto* grid = new QGridLayout(this);
    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("lbl_TITLE"));
    title->setWordWrap(true);
    grid->addWidget(title, 0, 0, 1, 2);
    auto* loginLabel = new QLabel(this);
    loginLabel->setObjectName(QStringLiteral("lbl_LOGIN"));
    m_login = new QLineEdit(this);
    m_login->setObjectName(QStringLiteral("tbx_LOGIN"));
    grid->addWidget(loginLabel, 1, 0);
    grid->addWidget(m_login, 1, 1);
    auto* passwordLabel = new QLabel(this);
    passwordLabel->setObjectName(QStringLiteral("lbl_PASSWORD"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("tbx_PASSWORD"));
    m_password->setEchoMode(QLineEdit::Password);
    grid->addWidget(passwordLabel, 2, 0);
    grid->addWidget(m_password, 2, 1);
    m_save = new QCheckBox(this);
    m_save->setObjectName(QStringLiteral("chk_SAVE_PASS"));
    grid->addWidget(m_save, 3, 1);
    m_noStore = new QLabel(this);
    m_noStore->setWordWrap(true);
    grid->addWidget(m_noStore, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("cmd_OK"));
    m_ok->setDefault(true);
    auto* exit = new QPushButton(this);
    exit->setObjectName(QStringLiteral("cmd_EXIT"));
    buttons->addWidget(m_ok);
    buttons->addWidget(exit);
    grid->addLayout(buttons, 5, 0, 1, 2);
    vandrel::ApplyFormTexts(this, m_form.Name());

    // The saved user name from the settings; the saved password, if any,
    // from the platform's credential store.
    const std::string login = pub_INI::GetOwnIni("Login");
    m_login->setText(Q(login));
    const bool canSave = m_store.Available();
    // With no store, nothing is read. A missing entry becomes an empty string, which counts as
    // nothing saved.
    const std::string saved = canSave ? m_store.Read(login).value_or(std::string()) : std::string();
    // The box starts ticked exactly when a saved password was found.
    m_save->setChecked(!saved.empty());
    m_save->setEnabled(canSave);
    // A disabled box says why, in the window itself and in its tooltip.
    const QString why = Q(pub_LANG::ControlText(m_form.Name(), "chk_SAVE_PASS(NO_STORE)"));
    if (!canSave) m_save->setToolTip(why);
    m_noStore->setText(why);
    m_noStore->setVisible(!canSave);
    // An empty saved password makes Remember return at once. The UpdateOk call below still sets
    // the button in that case.
    Remember(login, saved);
    UpdateOk();

    // Editing the login re-checks whether the remembered password applies. With one remembered for
    // "a", typing "ab" clears the placeholder and, if the field is empty, disables OK; erasing
    // back to "a" restores both.
    connect(m_login, &QLineEdit::textChanged, this, &frm_LOGIN::ShowRemembered);
    connect(m_password, &QLineEdit::textChanged, this, &frm_LOGIN::UpdateOk);
    connect(m_ok, &QPushButton::clicked, this, &frm_LOGIN::Confirm);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(420);
}

void frm_LOGIN::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The zero-delay timer sets focus after showing is complete: an empty login gets the focus,
    // else OK if a password is available, else the password field.
    QTimer::singleShot(0, this, [this] {
        if (m_login->text().isEmpty()) m_login->setFocus();
        else if (!Password().empty()) m_ok->setFocus();
        else m_password->setFocus();
    });
}

// OK needs both a login and a password, whether typed or remembered.
void frm_LOGIN::UpdateOk() { m_ok->setEnabled(!m_login->text().isEmpty() && !Password().empty()); }

void frm_LOGIN::Remember(const std::string& login, const std::string& password) {
    if (password.empty()) return;
    m_rememberedLogin = login;
    m_remembered = password;
    ShowRemembered();
}

const std::string* frm_LOGIN::Remembered() const {
    // With a password remembered for "a", a login field reading "a" gives its address, and "b"
    // gives null.
    return !m_remembered.empty() && LoginName() == m_rememberedLogin ? &m_remembered : nullptr;
}

void frm_LOGIN::ShowRemembered() {
    m_password->setPlaceholderText(
        Remembered() ? Q(pub_LANG::ControlText(m_form.Name(), "tbx_PASSWORD(REMEMBERED)")) : QString());
    UpdateOk();
}

std::string frm_LOGIN::LoginName() const { return S(m_login->text()); }

std::string frm_LOGIN::Password() const {
    // Any typed text replaces the remembered password whole.
    if (!m_password->text().isEmpty()) return S(m_password->text());
    const std::string* remembered = Remembered();
    return remembered ? *remembered : std::string();
}

void frm_LOGIN::Confirm() {
    pub_INI::SetOwnIni("Login", LoginName());
    // The password never goes into the settings file; kept only in the
    // credential store, and only when the user asks for it.
    pub_INI::SetOwnIni("Pass", "");
    // Write receives Password(), which may be the remembered one. Unticking the box removes the
    // stored entry for this login when a store exists.
    if (m_save->isChecked() && m_save->isEnabled()) m_store.Write(LoginName(), Password());
    else if (m_store.Available()) m_store.Remove(LoginName());
    accept();
}

}  // namespace manager
