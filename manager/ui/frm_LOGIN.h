// The login window that opens before every server operation.
//
// A password remembered for the user (saved in the credential store, or
// typed earlier in this run) is never put into the password field, where
// typing would add to it: the field stays empty and says that a password is
// remembered; left empty, the remembered one is sent, and whatever is typed
// replaces it whole.
#pragma once

#include "CredentialStore.h"
#include "FormTexts.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace manager {

class frm_LOGIN : public QDialog {
    Q_OBJECT
public:
    frm_LOGIN(CredentialStore& store, QWidget* parent = nullptr);

    std::string LoginName() const;
    // The typed password, else the one remembered for the login shown.
    std::string Password() const;
    // Remembers `password` for `login` in place of the saved one (the
    // password typed earlier in this run); an empty one changes nothing.
    void Remember(const std::string& login, const std::string& password);

    QLineEdit* LoginField() const { return m_login; }
    QLineEdit* PasswordField() const { return m_password; }
    QCheckBox* SavePassword() const { return m_save; }
    QPushButton* OkButton() const { return m_ok; }
    // Shown under the box when no password can be saved, saying why.
    QLabel* NoStoreLabel() const { return m_noStore; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Confirm();
    void UpdateOk();
    // The remembered password, when it belongs to the login shown.
    const std::string* Remembered() const;
    void ShowRemembered();

    vandrel::FormScope m_form{"frm_LOGIN"};
    CredentialStore& m_store;
    QLineEdit* m_login;
    QLineEdit* m_password;
    QCheckBox* m_save;
    QPushButton* m_ok;
    QLabel* m_noStore;
    std::string m_rememberedLogin;
    std::string m_remembered;
};

}  // namespace manager
