// The installed language file names every control and message of every
// window of Actwriter, in both languages.
#include "UiFixture.h"
#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "cls_TEXT.h"
#include "cls_TRA.h"
#include "frm_INPUT.h"
#include "frm_MAIN.h"
#include "frm_NORM.h"
#include "frm_SELECT.h"
#include "frm_TABLE.h"
#include "frm_TEXT.h"
#include "frm_TRA_NEW.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>

using actwriter::cls_ITEM;
using actwriter::cls_TRA;
using actwriter::cls_UNIT;
using actwriter::frm_INPUT;
using actwriter::frm_MAIN;
using actwriter::frm_NORM;
using actwriter::frm_SELECT;
using actwriter::frm_TABLE;
using actwriter::frm_TEXT;
using actwriter::frm_TEXT_INPUT;
using actwriter::frm_TRA_NEW;

namespace {

// The control names of `window` that take a text from the language file.
std::set<std::string> ControlNames(QWidget* window) {
    std::set<std::string> names;
    // findChildren searches the whole subtree, so controls inside group boxes and tab pages are
    // collected too. The set keeps each name once even when several objects share it.
    for (QObject* object : window->findChildren<QObject*>()) {
        const std::string name = object->objectName().toStdString();
        // Qt's own parts (a toolbar's extension button, a tab bar's arrows).
        if (name.empty() || name.rfind("qt_", 0) == 0 || name.rfind("Scroll", 0) == 0) continue;
        // A status bar gives one name per panel, numbered from 1: a bar named S with three panels
        // yields S(1), S(2) and S(3).
        if (auto* bar = qobject_cast<vandrel::StatusBar*>(object)) {
            for (int i = 1; i <= bar->PanelCount(); ++i) names.insert(name + "(" + std::to_string(i) + ")");
        } else if (auto* toolbar = qobject_cast<QToolBar*>(object)) {
            // Toolbar actions are named after the toolbar plus their "key" property, so a toolbar
            // B with an action keyed ADD yields B(ADD). Actions without that property add nothing.
            for (QAction* a : toolbar->actions())
                if (a->property("key").isValid()) names.insert(name + "(" + a->property("key").toString().toStdString() + ")");
        } else if (auto* tabs = qobject_cast<QTabWidget*>(object)) {
            // Tabs are numbered from 1 in the same way as status bar panels.
            for (int i = 1; i <= tabs->count(); ++i) names.insert(name + "(" + std::to_string(i) + ")");
        } else if (auto* action = qobject_cast<QAction*>(object)) {
            // Separators show no text, so they need no entry.
            if (!action->isSeparator()) names.insert(name);
        } else if (qobject_cast<QMenu*>(object) || qobject_cast<QAbstractButton*>(object) || qobject_cast<QGroupBox*>(object)) {
            names.insert(name);
        } else if (auto* label = qobject_cast<QLabel*>(object)) {
            // Labels whose parent is a status bar are already covered by the numbered panel names,
            // and labels carrying an "image" property are skipped. Object types not matched by any
            // branch add no name.
            if (!qobject_cast<vandrel::StatusBar*>(label->parent()) && !label->property("image").isValid()) names.insert(name);
        }
    }
    return names;
}

// Only names the test group; the session, installation and message recorder come from
// awtest::UiTest.
class ActwriterLanguage : public awtest::UiTest {};

}  // namespace

TEST_F(ActwriterLanguage, EveryControlAndMessageHasBothLanguages) {
    // The DU-41 template is copied into the scratch installation before the sample station is
    // opened, because load_DOT below must succeed for the item lookups after it.
    install->CopyInstalled("Dot/dot_DU41_UKR.xml");
    SampleStation("322905");
    Open("322905");
    cls_TRA* act = session->Acts().Item("T322905");
    ASSERT_TRUE(act->load_DOT());
    // These two items are the ones whose windows are built below: T031000 for the table, input,
    // select and norm windows, and T030100 for the text windows.
    cls_ITEM& norms = *act->ITEMs()->Item("T031000");
    cls_ITEM& text = *act->ITEMs()->Item("T030100");

    // Keyed by each window's object name, so two windows sharing a name would leave one entry; the
    // size check below catches that.
    std::map<std::string, std::set<std::string>> forms;
    const auto collect = [&](QWidget& w) { forms[w.objectName().toStdString()] = ControlNames(&w); };
    {
        // Each block destroys its windows at its end, so the windows of the next block are built
        // without them.
        frm_MAIN w(*session);
        collect(w);
        frm_TRA_NEW n(*session);
        collect(n);
    }
    {
        frm_TABLE t(norms);
        collect(t);
        // The cell at row 1, column 1 of the first row gives the unit edited by the input and
        // select windows.
        cls_UNIT& unit = *norms.Rows()->Item(1)->Unit(1, 1);
        frm_INPUT i(unit, 1, 1);
        collect(i);
        frm_SELECT s(unit, 1, 1);
        collect(s);
        frm_NORM n(norms, {});
        collect(n);
        t.close();
    }
    {
        frm_TEXT t(text, false);
        collect(t);
        frm_TEXT_INPUT i(*text.TextFields()->Item(1), 1);
        collect(i);
        t.close();
    }
    // Eight windows were built. A smaller map means two of them share an object name.
    ASSERT_EQ(forms.size(), 8u);
    // The number of messages each form owns; each is looked up as 1 to count. Forms missing from
    // this map have no messages checked.
    const std::map<std::string, int> messages = {{"frm_MAIN", 2}, {"frm_TRA_NEW", 3}, {"frm_TABLE", 4},
                                                 {"frm_INPUT", 2}, {"frm_TEXT", 3}, {"frm_NORM", 2}};
    // Every check below runs once for each language code loaded from the installed file.
    for (const char* code : {"UKR", "RUS"}) {
        ASSERT_TRUE(pub_LANG::LoadLanguageFrom(install->Path("Lang/Actwriter.xml"), code));
        for (const auto& [form, names] : forms) {
            // Each form needs a CAPTION node with a child element named after the language code.
            xmlNodePtr caption = vandrel::FirstChildElement(pub_LANG::FormNode(form), "CAPTION");
            EXPECT_NE(vandrel::FirstChildElement(caption, code), nullptr) << form << " " << code;
            for (const auto& name : names) {
                xmlNodePtr control = pub_LANG::ControlNode(form, name);
                EXPECT_NE(vandrel::FirstChildElement(control, code), nullptr) << form << "/" << name << " " << code;
            }
        }
        for (const auto& [form, count] : messages)
            for (int n = 1; n <= count; ++n) {
                // "x" and "y" fill the message's arguments. The check asks only that the message
                // is found and that both its text and title are non-empty.
                const auto m = pub_LANG::LookupMessage(pub_LANG::FormNode(form), n, "x", "y");
                EXPECT_TRUE(m.found && !m.text.empty() && !m.title.empty()) << form << " " << n << " " << code;
            }
        // These names are not produced by the control scan, so only the presence of their nodes is
        // checked, not a child per language.
        EXPECT_NE(pub_LANG::ControlNode("frm_TEXT", "flex_TITLE(1)"), nullptr);
        EXPECT_NE(pub_LANG::ControlNode("frm_TEXT", "flex_TITLE(2)"), nullptr);
        EXPECT_NE(pub_LANG::ControlNode("frm_MAIN", "NOTE"), nullptr);
    }
}
