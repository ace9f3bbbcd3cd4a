/*
 * Runs the dialog for one shunting area's number and its show-number flag. The number field takes
 * digits only, and OK is enabled only while the field is not empty. accept compares the typed
 * number with the one the dialog opened with and asks the document whether a changed number is
 * taken; if it is, the dialog stays open. Values returns the field's text and the inverse of the
 * hide box.
 */
#include "CDlgRegion.h"

#include "FormTexts.h"
#include "Number.h"
#include "ShuntmapMessages.h"
#include "ShuntmapTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace shuntmap {

CDlgRegion::CDlgRegion(CShuntmapApp& app, const CShuntmapDoc& doc, const AreaValues& values, QWidget* parent)
    : QDialog(parent), m_app(app), m_doc(doc), m_openedNum(values.num) {
    setObjectName(kAreaForm);
    setWindowTitle(FormText(app, kAreaForm, "/CAPTION", ""));

    auto* label = new QLabel(FormText(app, kAreaForm, ControlPath("LBL", 1), "Маневровий район №"), this);
    m_tbxNum = new QLineEdit(vandrel::Q(values.num), this);
    m_tbxNum->setObjectName("tbx_NUM");
    // Digits only, and no more than a number of the document can hold.
    m_tbxNum->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,9}"), m_tbxNum));
    m_chkHide = new QCheckBox(
        FormText(app, kAreaForm, ControlPath("CHECK", 1), "не відображати номер райну в пунктах ТРА"), this);
    m_chkHide->setObjectName("chk_HIDE_NUM");
    // The box hides the number, so it is ticked when the area's number is not shown.
    m_chkHide->setChecked(!values.showNum);

    QDialogButtonBox* buttons = DialogButtons(this, app, kAreaForm, m_cmdOk);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_tbxNum, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_chkHide);
    layout->addWidget(buttons);

    const auto follow = [this] { m_cmdOk->setEnabled(!m_tbxNum->text().isEmpty()); };
    connect(m_tbxNum, &QLineEdit::textChanged, this, follow);
    // Run once here so OK starts disabled for an empty number.
    follow();
}

AreaValues CDlgRegion::Values() const { return {vandrel::S(m_tbxNum->text()), !m_chkHide->isChecked()}; }

void CDlgRegion::accept() {
    const std::string num = vandrel::S(m_tbxNum->text());
    if (num.empty()) return;
    // The area's own number, however it is written, is no conflict.
    const auto opened = vandrel::number::ParseInteger(m_openedNum);
    // A new area's empty opened number does not parse, so any typed number is checked. Opened "2"
    // and typed "02" both parse to 2, so the check is skipped.
    const bool changed = !opened || opened != vandrel::number::ParseInteger(num);
    if (changed && m_doc.NumberTaken(num)) {
        m_app.ShowFormMessage(kAreaForm, 1, kNumberTakenMessage);
        // Focus and selection let the user type the next number straight over the refused one.
        m_tbxNum->setFocus();
        m_tbxNum->selectAll();
        return;
    }
    QDialog::accept();
}

}  // namespace shuntmap
