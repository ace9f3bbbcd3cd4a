/*
 * Fills windows with the language file's texts and keeps their geometry in bounds. ApplyFormTexts
 * walks every named child of a window and asks pub_LANG, by the child's kind, for the entry of its
 * name under the form. Lists with COLUMNs get headers and percentage widths kept in a property,
 * which SizeColumns turns into a ColumnSizer that reapplies them on each resize. Toolbar buttons
 * copy menu items' state through a property set by MirrorMenuItem and read by SyncToolbar, while
 * Maximize, KeepOnScreen and FitCaption size the windows.
 */
#include "FormTexts.h"
#include "Number.h"

#include "pub_LANG.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include <algorithm>

namespace vandrel {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string S(const QString& text) { return text.toStdString(); }

// Pushes the form name when built and pops it by the same name when destroyed, so pub_LANG's
// current form follows this object's lifetime.
FormScope::FormScope(std::string formName) : m_name(std::move(formName)) { pub_LANG::PushForm(m_name); }
FormScope::~FormScope() { pub_LANG::PopForm(m_name); }

StatusBar::StatusBar(int panels, QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    for (int i = 0; i < panels; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        addWidget(label);
        m_panels.push_back(label);
    }
}

QLabel* StatusBar::Panel(int index) const {
    // Indexes are 1-based, so index 1 is m_panels[0]; 0 or anything above PanelCount gives null,
    // which the setters below treat as nothing to do.
    return index >= 1 && index <= PanelCount() ? m_panels[static_cast<std::size_t>(index - 1)] : nullptr;
}

void StatusBar::SetPanelText(int index, const QString& text) {
    if (QLabel* p = Panel(index)) p->setText(text);
}

void StatusBar::StretchPanel(int index) {
    QLabel* p = Panel(index);
    if (!p) return;
    // Removing and reinserting at index - 1 is how the stretch factor of 1 is given; removeWidget
    // hides the label, hence the show().
    removeWidget(p);
    insertWidget(index - 1, p, 1);
    p->show();
}

QString StatusBar::PanelText(int index) const {
    QLabel* p = Panel(index);
    return p ? p->text() : QString();
}

QString StoredText(const std::string& text) {
    QString t = Q(text);
    t.replace(QStringLiteral("<BR>"), QStringLiteral("\n"));
    return t;
}

namespace {

QString Text(const std::string& form, const QString& name) { return Q(pub_LANG::ControlText(form, S(name))); }

class ColumnSizer : public QObject {
public:
    ColumnSizer(QTreeWidget* list, std::vector<int> widths) : QObject(list), m_list(list), m_widths(std::move(widths)) {
        setObjectName(QStringLiteral("vandrel_column_sizer"));
        list->viewport()->installEventFilter(this);
        Apply();
    }
    void Apply() {
        // The share of each column of the width the list shows, which leaves
        // out a vertical scroll bar when one is there.
        const int width = m_list->viewport()->width();
        // Example: a 400 pixel viewport and 25 percent give 400*25/100 - 1 = 99 pixels, while 10
        // percent of 150 gives 14, raised to the floor of 20. Widths beyond the list's column
        // count are ignored.
        for (std::size_t i = 0; i < m_widths.size() && static_cast<int>(i) < m_list->columnCount(); ++i)
            m_list->setColumnWidth(static_cast<int>(i), std::max(20, width * m_widths[i] / 100 - 1));
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) Apply();
        return false;
    }

private:
    QTreeWidget* m_list;
    std::vector<int> m_widths;
};

// Reads one header per COLUMN under the control's COLUMNs, and a control without COLUMNs keeps its
// headers and widths. A missing WIDTH counts as 0, which ColumnSizer lifts to 20 pixels.
void ApplyColumns(QTreeWidget* list, const std::string& form) {
    xmlNodePtr control = pub_LANG::ControlNode(form, S(list->objectName()));
    xmlNodePtr columns = FirstChildElement(control, "COLUMNs");
    if (!columns) return;
    QStringList headers;
    std::vector<int> widths;
    for (xmlNodePtr column : ChildElements(columns, "COLUMN")) {
        headers << Q(pub_LANG::LangText(column));
        widths.push_back(number::CInt(AttrOr(column, "WIDTH", "0")));
    }
    if (list->columnCount() < headers.size()) list->setColumnCount(static_cast<int>(headers.size()));
    list->setHeaderLabels(headers);
    // The widths are kept on the list so that SizeColumns can later rebuild the sizer from them
    // alone.
    list->setProperty("columnWidths", QVariant::fromValue(QList<int>(widths.begin(), widths.end())));
    SizeColumns(list);
}

}  // namespace

void SizeColumns(QTreeWidget* list) {
    const auto stored = list->property("columnWidths").value<QList<int>>();
    if (stored.isEmpty()) return;
    // A sizer left from an earlier call is deleted first, so only one filter per list applies the
    // widths on a resize.
    for (QObject* old : list->findChildren<QObject*>(QStringLiteral("vandrel_column_sizer"), Qt::FindDirectChildrenOnly))
        delete dynamic_cast<ColumnSizer*>(old);
    new ColumnSizer(list, std::vector<int>(stored.begin(), stored.end()));
}

void ApplyFormTexts(QWidget* window, const std::string& form) {
    window->setWindowTitle(Q(pub_LANG::LangText(FirstChildElement(pub_LANG::FormNode(form), "CAPTION"))));
    // findChildren reaches every descendant, including the actions of toolbars and the labels of
    // status bars; objects without a name are skipped.
    for (QObject* object : window->findChildren<QObject*>()) {
        const QString name = object->objectName();
        if (name.isEmpty()) continue;
        if (auto* bar = qobject_cast<StatusBar*>(object)) {
            for (int i = 1; i <= bar->PanelCount(); ++i) bar->SetPanelText(i, Text(form, QStringLiteral("%1(%2)").arg(name).arg(i)));
        } else if (auto* toolbar = qobject_cast<QToolBar*>(object)) {
            for (QAction* a : toolbar->actions()) {
                const QString key = a->property("key").toString();
                if (key.isEmpty()) continue;
                // Example: toolbar tlb and key COPY read tlb(COPY) as the tooltip and
                // tlb_CAPTION(COPY) as the text, which falls back to the tooltip when empty.
                a->setToolTip(Text(form, QStringLiteral("%1(%2)").arg(name, key)));
                const QString caption = Text(form, QStringLiteral("%1_CAPTION(%2)").arg(name, key));
                a->setText(caption.isEmpty() ? a->toolTip() : caption);
            }
        } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
            for (int i = 0; i < tabs->count(); ++i) tabs->setTabText(i, Text(form, QStringLiteral("%1(%2)").arg(name).arg(i + 1)));
        } else if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
            ApplyColumns(tree, form);
        } else if (auto* menu = qobject_cast<QMenu*>(object)) {
            menu->setTitle(Text(form, name));
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            // Keyed toolbar buttons were already filled through their toolbar and are left alone
            // here, as are separators.
            if (!action->isSeparator() && !action->property("key").isValid()) action->setText(Text(form, name));
        } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            // Only an edit named tbx takes an entry, with <BR> turned into line breaks; other
            // edits keep the text they hold.
            if (name == QLatin1String("tbx")) edit->setText(StoredText(pub_LANG::ControlText(form, "tbx")));
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(object)) {
            if (name == QLatin1String("tbx")) plain->setPlainText(StoredText(pub_LANG::ControlText(form, "tbx")));
        } else if (auto* label = qobject_cast<QLabel*>(object)) {
            // Pictures (labels marked "image") and status panels have no entry.
            if (!qobject_cast<StatusBar*>(label->parent()) && !label->property("image").isValid())
                label->setText(Text(form, name));
        } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
            button->setText(Text(form, name));
        } else if (auto* frame = qobject_cast<QGroupBox*>(object)) {
            frame->setTitle(Text(form, name));
        }
    }
}

namespace {
constexpr char kMirroredItem[] = "vandrel_mirrored_item";
}

void MirrorMenuItem(QAction* button, QAction* item) {
    if (!button || !item) return;
    // The item is stored on the button as a QObject property, which is how SyncToolbar finds it
    // again; the connection uses the item as its context, so Qt drops it when the item is
    // destroyed.
    button->setProperty(kMirroredItem, QVariant::fromValue(static_cast<QObject*>(item)));
    QObject::connect(button, &QAction::triggered, item, &QAction::trigger);
}

void SyncToolbar(QToolBar* toolbar) {
    for (QAction* button : toolbar->actions()) {
        auto* item = qobject_cast<QAction*>(button->property(kMirroredItem).value<QObject*>());
        if (!item) continue;
        button->setEnabled(item->isEnabled());
        button->setVisible(item->isVisible());
        button->setToolTip(item->text());
    }
    toolbar->update();
}

QRect FitInto(const QRect& frame, const QRect& area) {
    // The size is bounded first, so the moves below end inside the area. Example: a frame at x 900
    // and 300 wide, in an area spanning 0..999, has its right edge at 1199; it moves right to 999
    // and so starts at 700.
    QRect fitted(frame.topLeft(), frame.size().boundedTo(area.size()));
    if (fitted.right() > area.right()) fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom()) fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left()) fitted.moveLeft(area.left());
    if (fitted.top() < area.top()) fitted.moveTop(area.top());
    return fitted;
}

void FitCaption(QWidget* window, const QString& longest) {
    QFont bold = window->font();
    bold.setBold(true);
    // The icon on the left and three buttons on the right of the title bar.
    constexpr int kTitleBarAllowance = 140;
    // Example: a caption 300 pixels wide in bold asks for 440, cut to the screen's free width; the
    // minimum is only ever raised, never lowered.
    int width = QFontMetrics(bold).horizontalAdvance(longest.isEmpty() ? window->windowTitle() : longest) +
                kTitleBarAllowance;
    if (QScreen* screen = window->screen()) width = std::min(width, screen->availableGeometry().width());
    if (width > window->minimumWidth()) window->setMinimumWidth(width);
}

namespace {

// Fits the window's frame into its screen after it came back to its normal
// state. The window manager gives the restored place a moment later than the
// state change, so the fit waits for it.
class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::WindowStateChange &&
            !(m_window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
            // Two fits, one at once and one after 250 ms, cover a window manager that places the
            // restored window late; Fit ignores a window no longer in its normal state.
            for (int delay : {0, 250}) QTimer::singleShot(delay, this, [this] { Fit(); });
        }
        return false;
    }

private:
    void Fit() {
        if (!m_window->isVisible() || m_window->windowState() != Qt::WindowNoState) return;
        QScreen* screen = m_window->screen();
        if (!screen) return;
        const QRect frame = m_window->frameGeometry();
        const QRect fitted = FitInto(frame, screen->availableGeometry());
        if (fitted == frame) return;
        // The frame's borders and title stay as they are; the inner part
        // takes what is left.
        const QMargins borders(m_window->geometry().left() - frame.left(), m_window->geometry().top() - frame.top(),
                               frame.right() - m_window->geometry().right(),
                               frame.bottom() - m_window->geometry().bottom());
        // Example: a frame 8 pixels wider than the inner part on each side loses 8 from each side
        // of the fitted rectangle, since setGeometry places the inner part.
        m_window->setGeometry(fitted.marginsRemoved(borders));
    }

    QWidget* m_window;
};

}  // namespace

void KeepOnScreen(QWidget* window) {
    static const char* const kKept = "vandrelKeptOnScreen";
    // The property keeps one ScreenKeeper per window, however often this is called.
    if (window->property(kKept).toBool()) return;
    window->setProperty(kKept, true);
    new ScreenKeeper(window);
}

void Maximize(QWidget* window, bool show) {
    // The geometry is set to the free area first, so that without a window manager the window
    // fills it anyway.
    if (QScreen* screen = window->screen()) window->setGeometry(screen->availableGeometry());
    KeepOnScreen(window);
    if (show) window->showMaximized();
    else window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

void ShowAsStarted(QWidget* window) {
    Maximize(window, true);
    window->activateWindow();
}

}  // namespace vandrel
