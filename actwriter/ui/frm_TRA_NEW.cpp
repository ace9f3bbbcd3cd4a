/*
 * Lists the objects returned by ObjectsWithoutAct for the station document in a flat tree, offers
 * the DU-41 and DU-41a forms as far as OfferedForms allows for the station's codes, and creates
 * the chosen object's act. SetOk keeps the OK button tied to the tree. The tree's selection
 * signal, current-item signal and double-click each run it, and so does the show event. Accept
 * asks for confirmation, then builds the act element with cls_TRAs::CreateElement. It adds that
 * element to the session's act list and closes the dialog only when both steps succeed.
 */
#include "frm_TRA_NEW.h"

#include "Reasons.h"
#include "ReasonMessages.h"
#include "Images.h"
#include "WindowParts.h"
#include "pub_CONV.h"
#include "pub_LANG.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace actwriter {

using vandrel::Q;
using vandrel::S;

frm_TRA_NEW::frm_TRA_NEW(actwriter::Session& session, QWidget* parent) : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("frm_TRA_NEW"));
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tbs"));
    auto* page = new QWidget(tabs);
    tabs->addTab(page, QString());
    layout->addWidget(tabs);
    auto* pageLayout = new QVBoxLayout(page);
    auto* frame = new QGroupBox(page);
    frame->setObjectName(QStringLiteral("fra_OBJ"));
    pageLayout->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    m_tv = new QTreeWidget(frame);
    m_tv->setObjectName(QStringLiteral("tv_OBJ"));
    m_tv->setHeaderHidden(true);
    m_tv->setRootIsDecorated(false);
    frameLayout->addWidget(m_tv);
    auto* options = new QHBoxLayout;
    m_opt41 = new QRadioButton(page);
    m_opt41->setObjectName(QStringLiteral("opt_DU41"));
    m_opt41a = new QRadioButton(page);
    m_opt41a->setObjectName(QStringLiteral("opt_DU41A"));
    options->addWidget(m_opt41);
    options->addWidget(m_opt41a);
    options->addStretch();
    pageLayout->addLayout(options);
    m_ok = actwriter::AddDialogButtons(this, layout, true).ok;
    vandrel::ApplyFormTexts(this, m_form.Name());

    // With no station, an empty name is passed. Each node keeps its object's key under
    // Qt::UserRole, and Accept reads it back from there.
    auto stat = session.Document().Stat();
    for (const auto& object : actwriter::ObjectsWithoutAct(session.Document().Source(), stat ? stat->NameFull() : "")) {
        auto* node = new QTreeWidgetItem(m_tv);
        node->setText(0, Q(object.text));
        node->setData(0, Qt::UserRole, Q(object.key));
        node->setIcon(0, vandrel::ImageIcon(QStringLiteral("CLOSE")));
    }
    // Without a station only DU-41 is offered. With DU41AOnly, DU-41a is checked and DU-41 is
    // disabled. With DU41Only, DU-41 is checked and DU-41a is disabled. Any other offer enables
    // both buttons and checks DU-41.
    const auto offer = stat ? actwriter::OfferedForms(stat->CodeType(), stat->CodeChar(), stat->CodeClass())
                            : actwriter::FormOffer::DU41Only;
    m_opt41->setChecked(offer != actwriter::FormOffer::DU41AOnly);
    m_opt41a->setChecked(offer == actwriter::FormOffer::DU41AOnly);
    m_opt41->setEnabled(offer != actwriter::FormOffer::DU41AOnly);
    m_opt41a->setEnabled(offer != actwriter::FormOffer::DU41Only);

    // A mouse press moves the current item before it selects it, so OK
    // follows the selection, which both the mouse and the keys change last.
    connect(m_tv, &QTreeWidget::itemSelectionChanged, this, [this] { SetOk(); });
    connect(m_tv, &QTreeWidget::currentItemChanged, this, [this] { SetOk(); });
    connect(m_tv, &QTreeWidget::itemDoubleClicked, this, [this] {
        SetOk();
        if (m_ok->isEnabled()) Accept();
    });
    connect(m_ok, &QPushButton::clicked, this, &frm_TRA_NEW::Accept);
    // No object starts chosen, so OK starts disabled.
    m_tv->setCurrentItem(nullptr);
    SetOk();
    resize(640, 420);
    // The window is first sized to 640 by 420, and then that size is fixed.
    setFixedSize(size());
}

void frm_TRA_NEW::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // SetOk runs again after the tree takes focus, so OK matches whatever current item and
    // selection the tree has once it is shown.
    m_tv->setFocus();
    SetOk();
}

// A current item alone is not enough: a current item that has been deselected, for example by a
// Ctrl-click, leaves OK disabled.
void frm_TRA_NEW::SetOk() { m_ok->setEnabled(m_tv->currentItem() != nullptr && m_tv->currentItem()->isSelected()); }

void frm_TRA_NEW::Accept() {
    QTreeWidgetItem* node = m_tv->currentItem();
    if (!node) return;
    const bool du41a = m_opt41a->isChecked();
    // The chosen form is appended to the question, for example " (форма ДУ-41а)" when DU-41a is
    // checked.
    const std::string form = std::string(" (форма ДУ-41") + (du41a ? "а" : "") + ")";
    if (pub_LANG::ShowMessage(1, S(node->text(0)) + form) != pub_LANG::kYes) return;
    // The first character of the stored key is dropped, and the rest is the id passed to
    // CreateElement.
    const std::string tid = S(node->data(0, Qt::UserRole).toString().mid(1));
    vandrel::XmlDoc element = cls_TRAs::CreateElement(m_session.Document().Source(), tid, du41a, pub_CONV::DateStamp());
    if (!element) {
        // Message 2 names the transform that failed: "TRA/TRA_CREATE_DU41", with "A" appended for
        // DU-41a.
        pub_LANG::ShowMessage(2, std::string("TRA/TRA_CREATE_DU41") + (du41a ? "A" : ""));
        return;
    }
    // A null result from AddNew means the act was not stored. The document's last error is then
    // shown as reason 3.
    m_created = m_session.Acts().AddNew(xmlDocGetRootElement(element.get()));
    if (!m_created) {
        pub_LANG::ShowReason(3, vandrel::reason::Tagged(m_session.Document().LastError()));
        return;
    }
    // The dialog is accepted only here, so Created() is non-null whenever the dialog ends
    // accepted.
    accept();
}

}  // namespace actwriter
