/*
 * Builds a dialog that lists, as checkable rows, the tracks that TracksWithNorms finds for the
 * item, and runs the caller's import callback for each ticked track. The constructor fills the
 * list and ties the OK button to the ticks through SetOk. Accept asks for confirmation, hides the
 * window, adds up the counts the callback returns and reports that sum before closing. Imported()
 * keeps the sum for the caller to read afterwards.
 */
#include "frm_NORM.h"

#include "Images.h"
#include "WindowParts.h"
#include "Number.h"
#include "Text.h"
#include "cls_TRA.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "NormsImport.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace actwriter {

using vandrel::Q;
using vandrel::S;

frm_NORM::frm_NORM(cls_ITEM& item, Import import, QWidget* parent)
    : QDialog(parent), m_item(item), m_import(std::move(import)) {
    setObjectName(QStringLiteral("frm_NORM"));
    auto* layout = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fra_TRACK"));
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    layout->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(frame);
    picture->setProperty("image", true);
    picture->setPixmap(vandrel::ImageIcon(QStringLiteral("NORM")).pixmap(32, 32));
    auto* info = new QLabel(frame);
    info->setObjectName(QStringLiteral("lbl_INFO"));
    info->setWordWrap(true);
    QFont normal = info->font();
    normal.setBold(false);
    info->setFont(normal);
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(info, 1);
    frameLayout->addLayout(top);
    m_tv = new QTreeWidget(frame);
    m_tv->setObjectName(QStringLiteral("tv_TRACK"));
    m_tv->setHeaderHidden(true);
    m_tv->setRootIsDecorated(false);
    m_tv->setFont(normal);
    frameLayout->addWidget(m_tv);
    m_ok = actwriter::AddDialogButtons(this, layout, true).ok;
    vandrel::ApplyFormTexts(this, m_form.Name());

    const vandrel::XmlDoc list = actwriter::TracksWithNorms(item);
    for (xmlNodePtr track : vandrel::Select(list.get(), "//ITEM")) {
        auto* node = new QTreeWidgetItem(m_tv);
        // The track's code is stored with a leading "T". Accept drops that first character again
        // with mid(1) before passing the code to the import.
        node->setData(0, Qt::UserRole, Q("T" + vandrel::AttrOr(track, "CODE_OBJ")));
        node->setText(0, Q(" " + pub_LANG::LangText(vandrel::FirstChildElement(track, "NAME"))));
        node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
    }
    // Every tick or untick runs SetOk again, so OK is enabled exactly while at least one track is
    // ticked.
    connect(m_tv, &QTreeWidget::itemChanged, this, &frm_NORM::SetOk);
    connect(m_ok, &QPushButton::clicked, this, &frm_NORM::Accept);
    SetOk();
    resize(560, 460);
    setFixedSize(size());
}

void frm_NORM::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_tv->setFocus();
    // The OK button's state is set again each time the dialog appears.
    SetOk();
}

void frm_NORM::SetOk() {
    bool any = false;
    for (int i = 0; i < m_tv->topLevelItemCount() && !any; ++i) any = m_tv->topLevelItem(i)->checkState(0) == Qt::Checked;
    m_ok->setEnabled(any);
}

void frm_NORM::Accept() {
    // Accept is public, so a call while nothing is ticked does nothing.
    if (!m_ok->isEnabled()) return;
    if (pub_LANG::ShowMessage(1, std::string(vandrel::Trimmed(m_item.Num()))) != pub_LANG::kYes)
        return;
    // The window is hidden while the imports run. The count is reset so that a second Accept does
    // not add to an earlier sum.
    hide();
    m_imported = 0;
    for (int i = 0; i < m_tv->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = m_tv->topLevelItem(i);
        if (node->checkState(0) != Qt::Checked) continue;
        // With no callback set, ticked tracks add nothing and message 2 reports 0.
        if (m_import) m_imported += m_import(S(node->data(0, Qt::UserRole).toString().mid(1)));
    }
    pub_LANG::ShowMessage(2, vandrel::number::Integer(m_imported));
    accept();
}

}  // namespace actwriter
