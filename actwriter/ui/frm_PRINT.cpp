/*
 * Builds the print dialog for one act and runs the print of its ticked page groups; PrintItem
 * prints a single item without the dialog. The constructor adds a root node for the act and one
 * checkable child per group from PrintableGroups. NodeChanged copies the root's tick to every
 * child, and SetStart keeps the start button enabled only while something is ticked. Start finds a
 * viewer first, collects the ticked groups' items and passes them to PrintGroups with a progress
 * callback that selects and colours each group as it is done. It then unticks everything and
 * reports the outcome. The m_ticking flag keeps the dialog's own tick changes from re-entering
 * NodeChanged.
 */
#include "frm_PRINT.h"

#include "ActPrint.h"
#include "Images.h"
#include "WaitCursor.h"
#include "WindowParts.h"
#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "cls_WORDML.h"
#include "Number.h"
#include "ResultMessages.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_WORDVIEWER.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace actwriter {

using vandrel::Q;
using vandrel::S;

namespace {
constexpr int kKeyRole = Qt::UserRole;

// Each template that did not load, as the print left it out.
void TellMissingTemplates(const actwriter::PrintOutcome& outcome) {
    // Each missing template is reported on its own, and the print's result is handled after this
    // in every case.
    for (const std::string& dot : outcome.missing) vandrel::TellDotLoad(vandrel::DotLoad::Missing, dot);
}
}

frm_PRINT::frm_PRINT(cls_TRA& act, QWidget* parent) : QDialog(parent), m_act(act) {
    setObjectName(QStringLiteral("frm_PRINT"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("img_PRINT"));
    picture->setPixmap(vandrel::ImageIcon(QStringLiteral("PRINT")).pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    top->addWidget(picture);
    auto* texts = new QVBoxLayout;
    auto* info = new QLabel(this);
    info->setObjectName(QStringLiteral("lbl_INFO"));
    info->setWordWrap(true);
    auto* all = new QLabel(this);
    all->setObjectName(QStringLiteral("lbl_ALL"));
    all->setWordWrap(true);
    texts->addWidget(info);
    texts->addWidget(all);
    top->addLayout(texts, 1);
    layout->addLayout(top);
    m_tv = new QTreeWidget(this);
    m_tv->setObjectName(QStringLiteral("tv_ITEM"));
    m_tv->setHeaderHidden(true);
    layout->addWidget(m_tv, 1);
    const actwriter::DialogButtons buttons = actwriter::AddDialogButtons(this, layout, true);
    m_start = buttons.ok;
    m_start->setObjectName(QStringLiteral("cmd_START"));
    QFont bold = m_start->font();
    bold.setBold(true);
    m_start->setFont(bold);
    vandrel::ApplyFormTexts(this, m_form.Name());
    // The caption is kept after the form texts are applied, so Start can add a percentage to it
    // and later restore it.
    m_caption = windowTitle();
    // The act's full name is appended in quotes to the form text of this label.
    all->setText(all->text() + "\n\"" + Q(act.NameFull()) + "\".");

    m_root = new QTreeWidgetItem(m_tv);
    m_root->setData(0, kKeyRole, QStringLiteral("R"));
    m_root->setText(0, Q(act.NameFull()));
    m_root->setIcon(0, vandrel::ImageIcon(QStringLiteral("ROOT")));
    m_root->setFont(0, bold);
    m_root->setCheckState(0, Qt::Unchecked);
    for (const actwriter::PrintGroup& group : actwriter::PrintableGroups(act)) {
        auto* node = new QTreeWidgetItem(m_root);
        node->setData(0, kKeyRole, Q("T" + group.code));
        node->setText(0, Q(group.text));
        node->setIcon(0, vandrel::ImageIcon(QStringLiteral("PAGE")));
        node->setCheckState(0, Qt::Unchecked);
    }
    m_tv->setCurrentItem(m_root);
    m_root->setExpanded(true);

    connect(m_tv, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node) { NodeChanged(node); });
    connect(m_start, &QPushButton::clicked, this, [this] { Start(); });
    SetStart();
    resize(560, 480);
    setFixedSize(size());
}

void frm_PRINT::NodeChanged(QTreeWidgetItem* node) {
    // Set while the dialog changes ticks itself, so those changes do not cascade again.
    if (m_ticking) return;
    if (node == m_root) {
        m_ticking = true;
        for (int i = 0; i < m_root->childCount(); ++i) {
            // Ticking or unticking the root sets every group the same way. A group left blue by an
            // earlier print goes back to the normal text colour. Unticking a single group leaves
            // the root as it is.
            m_root->child(i)->setCheckState(0, m_root->checkState(0));
            m_root->child(i)->setForeground(0, palette().text());
        }
        m_ticking = false;
    }
    SetStart();
}

void frm_PRINT::SetStart() {
    // The root counts on its own, so a ticked root with no groups still enables start.
    bool any = m_root->checkState(0) == Qt::Checked;
    for (int i = 0; i < m_root->childCount() && !any; ++i) any = m_root->child(i)->checkState(0) == Qt::Checked;
    m_start->setEnabled(any);
}

std::string frm_PRINT::Start() {
    const pub_WORDVIEWER::ViewerOutcome found = pub_WORDVIEWER::ViewerForNextDocument();
    // Without a usable viewer nothing is printed; TellViewerOutcome has already told the user.
    if (!vandrel::TellViewerOutcome(found)) return {};
    const std::string& viewer = found.detail;
    std::string path;
    {
        vandrel::WaitCursor wait;
        m_start->setEnabled(false);
        QElapsedTimer timer;
        timer.start();
        std::vector<QTreeWidgetItem*> nodes;
        std::vector<cls_ITEM*> starts;
        for (int i = 0; i < m_root->childCount(); ++i) {
            QTreeWidgetItem* node = m_root->child(i);
            if (node->checkState(0) != Qt::Checked) continue;
            // Only ticked groups whose stored key finds an item are kept. nodes and starts are
            // filled together, so progress step n finds its node at index n-1.
            if (cls_ITEM* item = m_act.ITEMs()->Item(S(node->data(0, kKeyRole).toString()))) {
                nodes.push_back(node);
                starts.push_back(item);
            }
        }
        // The divisor counts the root as well as the groups. With 3 groups, all is 4: after the
        // second group the title shows 50%, and after the third 75%.
        const int all = 1 + m_root->childCount();
        actwriter::PrintOptions options;
        options.counter = actwriter::OfficePageCounter();
        options.progress = [&](int done, int) {
            QTreeWidgetItem* node = nodes[static_cast<std::size_t>(done - 1)];
            m_tv->setCurrentItem(node);
            node->setForeground(0, QBrush(Qt::blue));
            setWindowTitle(m_caption + " (" + Q(vandrel::number::Integer(std::lround(100.0 * done / all))) + "%)");
            // Repaints the tree and the title during the long print while keeping mouse clicks and
            // keys out.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
        path = actwriter::PrintFilePath(m_act);
        const actwriter::PrintOutcome outcome = actwriter::PrintGroups(m_act, starts, path, options);
        TellMissingTemplates(outcome);
        const int seconds = static_cast<int>(timer.elapsed() / 1000);
        // The guard keeps the unticking below from reaching NodeChanged child by child. SetStart
        // then runs once at the end and, with nothing ticked, disables start.
        m_ticking = true;
        m_root->setCheckState(0, Qt::Unchecked);
        // Unticked, every group's name is black again.
        for (int i = 0; i < m_root->childCount(); ++i) {
            m_root->child(i)->setCheckState(0, Qt::Unchecked);
            m_root->child(i)->setForeground(0, palette().text());
        }
        m_ticking = false;
        m_tv->setCurrentItem(m_root);
        setWindowTitle(m_caption);
        SetStart();
        switch (outcome.result) {
            case actwriter::PrintResult::Printed:
                // The document is made: the count is told even when the
                // viewer could not show it.
                vandrel::TellViewerOutcome(pub_WORDVIEWER::ShowDocument(viewer, path));
                // Message 1 reports the number of groups printed and the whole seconds elapsed.
                pub_LANG::ShowMessage(1, vandrel::number::Integer(outcome.groups), vandrel::number::Integer(seconds));
                return path;
            case actwriter::PrintResult::PageCountFailed:
                // Page counting and writing failures each show their own message with the error
                // text, and no path is returned.
                pub_LANG::ShowMessage(2, outcome.error);
                return {};
            case actwriter::PrintResult::WriteFailed:
                pub_LANG::ShowMessage(3, outcome.error);
                return {};
            // These results return "" with no further message shown here.
            case actwriter::PrintResult::NothingTicked:
            case actwriter::PrintResult::NoTemplate:
                return {};
        }
    }
    return {};
}

std::string PrintItem(cls_ITEM& item) {
    // An item with no parent act prints nothing.
    cls_TRA* act = item.ParentTRA();
    if (!act) return {};
    const pub_WORDVIEWER::ViewerOutcome found = pub_WORDVIEWER::ViewerForNextDocument();
    if (!vandrel::TellViewerOutcome(found)) return {};
    const std::string& viewer = found.detail;
    // Uses the same form scope as the dialog, so messages 2 and 3 are the ones Start shows.
    vandrel::FormScope form("frm_PRINT");
    vandrel::WaitCursor wait;
    PrintOptions options;
    options.counter = OfficePageCounter();
    const std::string path =
        pub_PATH::TmpPath() + act->TID() + " " + item.Code() + " " + pub_CONV::FileStamp() + ".xml";
    const PrintOutcome outcome = PrintGroups(*act, {&item}, path, options);
    TellMissingTemplates(outcome);
    switch (outcome.result) {
        case PrintResult::Printed:
            // Unlike Start, this returns a path only if the viewer also showed the document.
            if (!vandrel::TellViewerOutcome(pub_WORDVIEWER::ShowDocument(viewer, path))) return {};
            return path;
        case PrintResult::PageCountFailed: pub_LANG::ShowMessage(2, outcome.error); return {};
        case PrintResult::WriteFailed: pub_LANG::ShowMessage(3, outcome.error); return {};
        case PrintResult::NothingTicked:
        case PrintResult::NoTemplate: return {};
    }
    return {};
}

}  // namespace actwriter
