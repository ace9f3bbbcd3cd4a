// Windows take their texts from the language file: the caption from the
// FORM's CAPTION, every control's text from the CONTROL entry of its name.
//
// A control's name is its Qt object name, written as in the language file:
// "lbl_TITLE", or "img_COPY(3)" for an element of a control array. Menu items
// are QActions named like their menu entries; a toolbar button is a QAction
// carrying the property "key" (the button's key, as "COPY"); status panels
// and tabs are numbered from 1 and take "<name>(<n>)".
//
// Kinds and what they receive:
//   QLabel, QAbstractButton, QGroupBox, QAction, QMenu  its text
//   QLineEdit/QPlainTextEdit named "tbx"                 its text, "<BR>" as line breaks
//   QTabWidget                                           each tab's caption
//   StatusBar                                            each panel's text
//   QToolBar                                             each keyed button's tooltip
//   QTreeWidget with COLUMNs                             column headers and widths
// A missing entry gives empty text, as the language file must hold an entry
// for every control of these kinds.
#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QToolBar;
class QTreeWidget;

namespace vandrel {

QString Q(const std::string& utf8);
std::string S(const QString& text);

// The window is the current window of pub_LANG for the lifetime of this
// object (a member of the window, constructed first).
class FormScope {
public:
    explicit FormScope(std::string formName);
    ~FormScope();
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

// A status bar of numbered panels (from 1), each a label.
class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    StatusBar(int panels, QWidget* parent = nullptr);
    int PanelCount() const { return static_cast<int>(m_panels.size()); }
    QLabel* Panel(int index) const;  // null outside 1..PanelCount
    void SetPanelText(int index, const QString& text);
    QString PanelText(int index) const;
    // The panel takes the width the others leave, up to the right edge.
    void StretchPanel(int index);

private:
    std::vector<QLabel*> m_panels;  // owned by the status bar
};

void ApplyFormTexts(QWidget* window, const std::string& formName);

// Makes the toolbar `button` stand for the menu `item` of the same window: a
// click triggers the item, and SyncToolbar copies the item's state to it.
// `item` must live as long as the button (both belong to one window).
void MirrorMenuItem(QAction* button, QAction* item);

// Brings the toolbar in line with the window's menu: every button that
// mirrors a menu item takes the item's enabled and visible state and its
// caption as tooltip.
void SyncToolbar(QToolBar* toolbar);

// Column widths of a list (percent of its width from the language file),
// applied now and at every resize.
void SizeColumns(QTreeWidget* list);

// The first window text line of a language entry with "<BR>" as line breaks.
QString StoredText(const std::string& text);

// Maximises a window (shown when `show`). Without a window manager
// "maximised" means nothing, so the free area of the screen stands in.
// Restored later, the window is kept on the screen it is on (KeepOnScreen).
void Maximize(QWidget* window, bool show = false);
// Shows a program's main window maximised, with the focus. Every main window
// of the workstation opens maximised; the state its starter asks for
// (pub_SHELL::kWindowStateVariable) says only that the window is to be shown
// in front rather than minimised, and never takes the program's own opening
// away: "normal" from the manager or the parks-and-tracks editor opens the
// editor maximised all the same.
void ShowAsStarted(QWidget* window);
// Makes `window` at least as wide as its caption needs, so that the title bar
// shows it whole: the caption (or `longest`, for a caption that grows while
// the window is open) in a bold face of the window's font, plus room for the
// title bar's icon and buttons; never wider than the free area of the screen.
void FitCaption(QWidget* window, const QString& longest = {});
// From now on, whenever `window` comes back from maximised or minimised to its
// normal state, its frame is fitted into the free area of its screen: shrunk
// where it is larger, moved where it reaches past an edge. The filter belongs
// to the window.
void KeepOnScreen(QWidget* window);
// The rectangle of `frame` moved and, where needed, shrunk to lie within
// `area`.
QRect FitInto(const QRect& frame, const QRect& area);

}  // namespace vandrel
