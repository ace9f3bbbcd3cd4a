// The login window that opens before every server operation.
#pragma once

#include "CredentialStore.h"
#include "FormTexts.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class frm_LOGIN : public QDialog {
    Q_OBJECT
public:
    // The dialog keeps a reference to `store`, so the store must outlive the dialog.
    frm_LOGIN(vandrel::CredentialStore& store, QWidget* parent = nullptr);

    std::string LoginName() const;
    std::string Password() const;

    // Returns pointers to the dialog's own widgets so that callers can reach them directly.
    QLineEdit* LoginField() const { return m_login; }
    QLineEdit* PasswordField() const { return m_password; }
    QCheckBox* SavePassword() const { return m_save; }
    QPushButton* OkButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Confirm();
    void UpdateOk();

    vandrel::FormScope m_form{"frm_LOGIN"};
    vandrel::CredentialStore& m_store;
    QLineEdit* m_login;
    QLineEdit* m_password;
    QCheckBox* m_save;
    QPushButton* m_ok;
};
