/*
 * Builds the choice dialog for one unit of a table row and writes the user's choice back into that
 * unit. The constructor reads the field's data source, or for a field with a parent the source
 * limited by the parent unit's first reference. It lists every entry under BODY and marks those
 * the unit already refers to. In multi-select mode the entries carry check boxes, and the toolbar
 * can tick or untick all of them; otherwise one entry is chosen as the current row. Accept clears
 * the unit and stores either references (the entries' codes) or text (the entries' texts), and
 * EditAfterwards tells the caller whether that text is to be opened for editing.
 */
#include "frm_SELECT.h"

#include "Images.h"
#include "WindowParts.h"
#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "pub_LANG.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

namespace actwriter {

using vandrel::Q;
using vandrel::S;

namespace {

// Each list entry keeps its code and its text under these two roles, apart from the text that is
// displayed.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kTextRole = Qt::UserRole + 1;

// The unit the field's parent names in the same row, or null.
cls_UNIT* ParentUnit(const cls_UNIT& unit) {
    const cls_FIELD& field = *unit.Field();
    if (!field.HasParent()) return nullptr;
    // Any missing link (no parent cell, or a cell with no row) gives null instead of a lookup.
    cls_ROW* row = unit.ParentCell() ? unit.ParentCell()->ParentRow() : nullptr;
    return row ? row->Unit(field.ParentColumnRef(), field.ParentFieldRef()) : nullptr;
}

}  // namespace

frm_SELECT::frm_SELECT(cls_UNIT& unit, int row, int column, QWidget* parent) : QDialog(parent), m_unit(unit) {
    setObjectName(QStringLiteral("frm_SELECT"));
    const cls_FIELD& field = *unit.Field();
    m_multi = field.MultiSelect();
    auto* layout = new QVBoxLayout(this);
    m_tbr = new QToolBar(this);
    m_tbr->setObjectName(QStringLiteral("tbr"));
    QAction* all = actwriter::AddKeyedButton(m_tbr, "SEL_ALL");
    QAction* none = actwriter::AddKeyedButton(m_tbr, "SEL_NO");
    layout->addWidget(m_tbr);
    auto* before = new QLabel(this);
    before->setObjectName(QStringLiteral("lbl_BEFORE"));
    before->setProperty("image", true);
    layout->addWidget(before);
    m_lst = new QTreeWidget(this);
    m_lst->setObjectName(QStringLiteral("lst"));
    m_lst->setHeaderHidden(true);
    m_lst->setRootIsDecorated(false);
    m_lst->setColumnCount(1);
    layout->addWidget(m_lst, 1);
    auto* after = new QLabel(this);
    after->setObjectName(QStringLiteral("lbl_AFTER"));
    after->setProperty("image", true);
    layout->addWidget(after);
    QPushButton* ok = actwriter::AddDialogButtons(this, layout, true).ok;
    auto* stb = new vandrel::StatusBar(5, this);
    stb->setObjectName(QStringLiteral("stb"));
    layout->addWidget(stb);
    vandrel::ApplyFormTexts(this, m_form.Name());
    // Panels 2, 4 and 5 take the row, the column and the field's short help; the other panels keep
    // the texts set from the form.
    stb->SetPanelText(2, QString::number(row));
    stb->SetPanelText(4, QString::number(column));
    stb->SetPanelText(5, Q(field.ShortHelp()));
    actwriter::SetDividerLabel(before, field.TextBefore());
    actwriter::SetDividerLabel(after, field.TextAfter());
    // Select-all and select-none only act on check boxes, so they are disabled for a single
    // choice.
    all->setEnabled(m_multi);
    none->setEnabled(m_multi);

    // The list: the entries of the source's BODY, limited by the parent's
    // first reference when the field has a parent.
    xmlDocPtr source = field.DataSource();
    if (field.HasParent()) {
        cls_UNIT* parentUnit = ParentUnit(unit);
        // A parent unit that is missing or has no references limits the list by code "0".
        const std::string code = parentUnit && parentUnit->Refs()->Count() > 0 ? parentUnit->Refs()->Item(1)->Code() : "0";
        m_limited = field.DataSourceLimited(code);
        // m_limited owns the limited document for the dialog's whole life, and source only points
        // into it.
        source = m_limited.get();
    }
    xmlNodePtr body = vandrel::FindDescendant(xmlDocGetRootElement(source), "BODY");
    const QBrush grey = QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    for (xmlNodePtr entry : vandrel::ChildElements(body)) {
        // An entry's code is the value of its first attribute, or "" when it has none.
        const std::string code = entry->properties && entry->properties->children
                                     ? reinterpret_cast<const char*>(entry->properties->children->content)
                                     : "";
        // Entries with code "0" are left out of a multi-select list. In a single choice they stay,
        // greyed, with the closed icon.
        if (m_multi && code == "0") continue;
        // The displayed text is the language text of the entry's first child element.
        const std::string text = pub_LANG::LangText(vandrel::FirstChildElement(entry));
        auto* node = new QTreeWidgetItem(m_lst);
        node->setData(0, kCodeRole, Q(code));
        node->setData(0, kTextRole, Q(text));
        node->setText(0, Q(text));
        if (m_multi) {
            node->setFlags(node->flags() | Qt::ItemIsUserCheckable);
            node->setCheckState(0, Qt::Unchecked);
        } else {
            node->setIcon(0, vandrel::ImageIcon(code == "0" ? QStringLiteral("CLOSE") : QStringLiteral("OPEN")));
            if (code == "0") node->setForeground(0, grey);
        }
    }
    // What the unit already refers to is chosen.
    if (unit.Refs()->Count() > 0) {
        std::set<QString> codes;
        // References are numbered from 1.
        for (int i = 1; i <= unit.Refs()->Count(); ++i) codes.insert(Q(unit.Refs()->Item(i)->Code()));
        for (int i = 0; i < m_lst->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = m_lst->topLevelItem(i);
            // In multi mode every entry whose code is among the unit's references is ticked.
            const bool chosen = codes.count(node->data(0, kCodeRole).toString()) > 0;
            if (m_multi) {
                if (chosen) node->setCheckState(0, Qt::Checked);
            } else if (node->data(0, kCodeRole).toString() == Q(unit.Refs()->Item(1)->Code())) {
                m_lst->setCurrentItem(node);
                m_lst->scrollToItem(node);
                break;
            }
        }
    }

    connect(all, &QAction::triggered, this, [this] { TickAll(true); });
    connect(none, &QAction::triggered, this, [this] { TickAll(false); });
    connect(ok, &QPushButton::clicked, this, &frm_SELECT::Accept);

    // As high as the entries (at least five), at most half the screen.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1600, 1000);
    const int entry = std::max(18, m_lst->sizeHintForRow(0));
    // Example: with 18 px rows and 3 entries, the list asks for 18*(5+1)+20 = 128 px, capped at
    // half the screen's height.
    const int listHeight = std::min(screen.height() / 2, entry * (std::max(5, m_lst->topLevelItemCount()) + 1) + 20);
    m_lst->setMinimumHeight(listHeight);
    // The width is half the screen, and the size reached becomes the minimum.
    resize(screen.width() / 2, sizeHint().height());
    setMinimumSize(size());
    m_lst->setFocus();
}

void frm_SELECT::TickAll(bool ticked) {
    // A single-choice list has no check boxes, so there is nothing to tick.
    if (!m_multi) return;
    for (int i = 0; i < m_lst->topLevelItemCount(); ++i) m_lst->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

void frm_SELECT::Accept() {
    const cls_FIELD& field = *m_unit.Field();
    const bool textEdit = field.TextEdit();
    // The unit is cleared first, so the choice replaces what it held. In single mode with no
    // current entry, the unit is left empty.
    m_unit.Refs()->Clear();
    m_unit.SetText({});
    if (!m_multi) {
        QTreeWidgetItem* node = m_lst->currentItem();
        if (node) {
            // A text-taking field gets the entry's text instead of a reference to its code.
            if (textEdit) m_unit.SetText(S(node->data(0, kTextRole).toString()));
            else m_unit.Refs()->Add(S(node->data(0, kCodeRole).toString()));
        }
    } else {
        // The separator goes only between the ticked entries, in list order. With "A" and "B"
        // ticked, the text is "A", then the separator, then "B".
        const std::string separator = actwriter::WithLineBreaks(field.MultiSeparator());
        std::string text;
        for (int i = 0; i < m_lst->topLevelItemCount(); ++i) {
            QTreeWidgetItem* node = m_lst->topLevelItem(i);
            if (node->checkState(0) != Qt::Checked) continue;
            if (textEdit) text += (text.empty() ? "" : separator) + S(node->data(0, kTextRole).toString());
            else m_unit.Refs()->Add(S(node->data(0, kCodeRole).toString()));
        }
        if (textEdit) m_unit.SetText(text);
    }
    // The caller (ChooseField) reads this to open the input window on the composed text.
    m_editAfter = textEdit;
    accept();
}

}  // namespace actwriter
