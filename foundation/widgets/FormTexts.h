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

private:
    std::vector<QLabel*> m_panels;  // owned by the status bar
};

void ApplyFormTexts(QWidget* window, const std::string& formName);

// Brings the toolbar in line with the window's menu: every keyed button takes
// the enabled and visible state of the menu item "mn_" + key and its caption
// as tooltip.
void SyncToolbar(QToolBar* toolbar, QWidget* window);

// Column widths of a list (percent of its width from the language file),
// applied now and at every resize.
void SizeColumns(QTreeWidget* list);

// The first window text line of a language entry with "<BR>" as line breaks.
QString StoredText(const std::string& text);

// Maximises a window (shown when `show`). Without a window manager
// "maximised" means nothing, so the free area of the screen stands in.
void Maximize(QWidget* window, bool show = false);
// Shows a program's first window as the program that started it asked
// (pub_SHELL::kWindowStateVariable): "normal", or maximised.
void ShowAsStarted(QWidget* window);

}  // namespace vandrel
