/*
 * Builds and fills the analysis dialog. The constructor lays out a tree above a status bar and
 * takes its texts from the language file. show_RESULTs turns the catalogue and findings into items
 * that keep their node key in Qt::UserRole, which is what Node searches by.
 */
#include "frm_TEST.h"

#include "Images.h"
#include "cls_ERRORs.h"
#include "pub_LANG.h"

#include <QApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace vandrel {

frm_TEST::frm_TEST(const std::string& captionSuffix, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frm_TEST"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tv = new QTreeWidget(this);
    m_tv->setObjectName(QStringLiteral("tv"));
    m_tv->setHeaderHidden(true);
    layout->addWidget(m_tv, 1);
    m_stb = new StatusBar(8, this);
    m_stb->setObjectName(QStringLiteral("stb"));
    layout->addWidget(m_stb);
    ApplyFormTexts(this, m_form.Name());
    // The suffix is added after ApplyFormTexts, so it extends the caption the language file set
    // instead of being overwritten by it.
    setWindowTitle(windowTitle() + Q(captionSuffix));
    resize(900, 650);
    Maximize(this);
}

QTreeWidgetItem* frm_TEST::Node(const QString& key) const {
    // Walks every item depth-first and returns the first one with the key, or null when none has
    // it.
    for (QTreeWidgetItemIterator it(m_tv); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == key) return *it;
    return nullptr;
}

void frm_TEST::show_RESULTs(const std::string& s_dot, xmlDocPtr v_src) {
    cls_ERRORs catalogue;
    catalogue.LoadErrors(s_dot);
    const AnalysisTree tree = BuildAnalysisTree(catalogue, v_src, pub_LANG::ControlText(m_form.Name(), "tv"),
                                                pub_LANG::ControlText(m_form.Name(), "tv_NO_ERROR"));
    m_tv->clear();
    std::map<std::string, QTreeWidgetItem*> byKey;
    // The system's grey text, as dark as a heading needs: the palette's
    // colour of disabled text would make the sections look switched off.
    const QPalette palette = QApplication::palette();
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // Mixes three parts text with two parts base: black text on a white base gives (0*3+255*2)/5 =
    // 102 per channel, a mid grey.
    const QColor grey((text.red() * 3 + base.red() * 2) / 5, (text.green() * 3 + base.green() * 2) / 5,
                      (text.blue() * 3 + base.blue() * 2) / 5);
    for (const AnalysisNode& n : tree.nodes) {
        // operator[] stores a null entry for a parent key not seen yet, so the check below skips
        // such nodes instead of placing them at the top level.
        QTreeWidgetItem* parent = n.parent.empty() ? nullptr : byKey[n.parent];
        if (!n.parent.empty() && !parent) continue;  // an error listed before its section
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tv);
        item->setText(0, Q(n.text));
        item->setToolTip(0, Q(n.text));
        item->setData(0, Qt::UserRole, Q(n.key));
        item->setIcon(0, ImageIcon(Q(n.image)));
        if (n.section || n.parent.empty()) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        if (n.section) {
            item->setForeground(0, grey);
            item->setExpanded(true);
        }
        byKey[n.key] = item;
    }
    // Null when no node has the key R; then nothing is selected and no open-folder icons are set.
    if (QTreeWidgetItem* root = byKey["R"]) {
        m_tv->setCurrentItem(root);
        root->setExpanded(true);
        // Sections show the open folder while they are expanded.
        for (QTreeWidgetItemIterator it(m_tv); *it; ++it)
            if ((*it)->isExpanded() && (*it)->parent()) (*it)->setIcon(0, ImageIcon(QStringLiteral("OPEN")));
    }
    // Panels 2, 5 and 8 take the counts of all, critical and non-critical findings.
    m_stb->SetPanelText(2, QString::number(tree.Total()));
    m_stb->SetPanelText(5, QString::number(tree.critical));
    m_stb->SetPanelText(8, QString::number(tree.notCritical));
}

}  // namespace vandrel
