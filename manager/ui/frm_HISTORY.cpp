/*
 * Builds a read-only tree from two dictionaries. Each VERSION element of the history becomes a
 * bold top-level node titled with its MAJOR, MINOR and REVISION attributes. Each ITEM child of a
 * version becomes a line under it: the editor's name, looked up by code in the editor dictionary,
 * then the item's language-dependent text. All of this happens once, in the constructor, and Tree
 * gives access to the finished widget.
 */
#include "frm_HISTORY.h"
#include "Number.h"

#include "Images.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

using vandrel::Q;

namespace manager {

frm_HISTORY::frm_HISTORY(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_HISTORY"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tv = new QTreeWidget(this);
    m_tv->setObjectName(QStringLiteral("tv"));
    m_tv->setHeaderHidden(true);
    // An entry is shown whole: the column takes the width of the longest
    // entry, and a longer one than the window scrolls instead of ending in "…".
    m_tv->header()->setStretchLastSection(false);
    m_tv->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tv->setTextElideMode(Qt::ElideNone);
    layout->addWidget(m_tv);
    vandrel::ApplyFormTexts(this, m_form.Name());
    resize(1000, 560);
    vandrel::FitCaption(this);

    const auto history = pub_XML::LoadDic("HISTORY");
    const auto editors = pub_XML::LoadDic("EDITOR");
    // "//VERSION" matches at any depth and in document order, so versions appear in the order the
    // file lists them.
    for (xmlNodePtr version : vandrel::Select(history.get(), "//VERSION")) {
        auto* node = new QTreeWidgetItem(m_tv);
        node->setText(0, QStringLiteral("Стелвар ") + Q(vandrel::AttrOr(version, "MAJOR")) + "." +
                             Q(vandrel::AttrOr(version, "MINOR")) + "." + Q(vandrel::AttrOr(version, "REVISION")));
        node->setIcon(0, vandrel::ImageIcon(QStringLiteral("VERSION")));
        QFont bold = node->font(0);
        bold.setBold(true);
        node->setFont(0, bold);
        for (xmlNodePtr item : vandrel::ChildElements(version, "ITEM")) {
            // An ITEM without EDITOR_CODE_REF falls back to "-1", so CInt gets a number rather
            // than an empty string.
            const long long editor = vandrel::number::CInt(vandrel::AttrOr(item, "EDITOR_CODE_REF", "-1"));
            auto* change = new QTreeWidgetItem(node);
            change->setText(0, Q(pub_LANG::DicText(editors.get(), editor, "NAME", false)) + " - " +
                                   Q(pub_LANG::LangText(item)));
            change->setIcon(0, vandrel::ImageIcon(QStringLiteral("ITEM")));
            // The tooltip repeats the whole line, so an entry wider than the window can still be
            // read by pointing at it.
            change->setToolTip(0, change->text(0));
        }
        node->setExpanded(true);
    }
    // With an empty or missing history the tree stays empty and nothing is selected.
    if (m_tv->topLevelItemCount() > 0) {
        m_tv->setCurrentItem(m_tv->topLevelItem(0));
        m_tv->topLevelItem(0)->setExpanded(true);
    }
}

}  // namespace manager
