// A new act made, approved, signed and printed by a person: clicks and typing
// on the real windows, from the toolbar of the main window to the print
// dialog, on the sample district station in both forms.
#include "UiFixture.h"

#include "cls_TRA.h"
#include "frm_INPUT.h"
#include "frm_MAIN.h"
#include "frm_PRINT.h"
#include "frm_SELECT.h"
#include "frm_TABLE.h"
#include "frm_TEST.h"
#include "frm_TRA_NEW.h"
#include "FormTexts.h"
#include "Text.h"
#include "TextFile.h"
#include "pub_WORDVIEWER.h"

#include <QAction>
#include <QKeyEvent>
#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <deque>
#include <filesystem>

using actwriter::cls_TRA;
using actwriter::frm_INPUT;
using actwriter::frm_MAIN;
using actwriter::frm_PRINT;
using actwriter::frm_SELECT;
using actwriter::frm_TABLE;
using actwriter::frm_TRA_NEW;

namespace awtest {
namespace {

using vandrel::Q;

void Show(QWidget& w) {
    w.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
}

void Press(QToolBar* toolbar, const char* key) {
    for (QAction* a : toolbar->actions())
        if (a->property("key").toString() == key) {
            QTest::mouseClick(toolbar->widgetForAction(a), Qt::LeftButton);
            return;
        }
    ADD_FAILURE() << key;
}

void Click(QTreeWidget* tree, QTreeWidgetItem* node, bool twice = false) {
    ASSERT_NE(node, nullptr);
    for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent()) parent->setExpanded(true);
    tree->doItemsLayout();
    tree->scrollToItem(node);
    QApplication::processEvents();
    const QPoint at = tree->visualItemRect(node).center();
    if (twice) QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    else QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
}

// The paragraphs of a WordprocessingML document as their text runs read.
QStringList Paragraphs(const std::string& path) {
    QStringList out;
    vandrel::XmlDoc doc = vandrel::ParseXmlFile(path, {});
    for (xmlNodePtr p : vandrel::Select(doc.get(), "//*[local-name()='p']")) {
        std::string text;
        for (xmlNodePtr t : vandrel::Select(p, ".//*[local-name()='t']")) text += vandrel::NodeText(t);
        out << Q(text);
    }
    return out;
}

class NewAct : public UiTest {
protected:
    // One row of an item filled through its table window: each listed
    // column clicked, its first tab clicked, and the windows that open
    // answered from `choices` (the entry clicked) and `typed`.
    struct Fill {
        const char* item;
        std::vector<int> columns;
        std::deque<int> choices;
        std::deque<QString> typed;
    };

    int Drive(QDialog& d) {
        if (auto* dialog = dynamic_cast<frm_TRA_NEW*>(&d)) {
            Show(*dialog);
            if (du41a) QTest::mouseClick(dialog->OptionDU41A(), Qt::LeftButton, {}, QPoint(5, dialog->OptionDU41A()->height() / 2));
            Click(dialog->Tree(), dialog->Tree()->topLevelItem(0));
            EXPECT_TRUE(dialog->OkButton()->isEnabled());
            Click(dialog->Tree(), dialog->Tree()->topLevelItem(0), true);
            return dialog->result();
        }
        if (auto* table = dynamic_cast<frm_TABLE*>(&d)) {
            Show(*table);
            EXPECT_EQ(table->Grid()->model()->rowCount(), 1) << fill->item;  // made with the act
            for (int c : fill->columns) {
                const QRect cell = table->Grid()->visualRect(table->Grid()->model()->index(0, c));
                QTest::mouseClick(table->Grid()->viewport(), Qt::LeftButton, {}, cell.center());
                QApplication::processEvents();  // the tabs of the cell's fields are laid out
                EXPECT_EQ(table->CurrentColumn(), c) << fill->item;
                QTest::mouseClick(table->Tabs(), Qt::LeftButton, {}, table->Tabs()->tabRect(0).center());
            }
            Press(table->Toolbar(), "SAVE");
            EXPECT_FALSE(table->Modified());
            table->close();
            return 0;
        }
        if (auto* choice = dynamic_cast<frm_SELECT*>(&d)) {
            Show(*choice);
            EXPECT_FALSE(fill->choices.empty());
            Click(choice->List(), choice->List()->topLevelItem(fill->choices.front()));
            fill->choices.pop_front();
            QTest::mouseClick(choice->findChild<QPushButton*>("cmd_OK"), Qt::LeftButton);
            return choice->result();
        }
        if (auto* input = dynamic_cast<frm_INPUT*>(&d)) {
            Show(*input);
            EXPECT_FALSE(fill->typed.empty());
            // The last panel holds the field's own help, not the composed one.
            const QString help = input->findChild<vandrel::StatusBar*>("stb")->PanelText(5);
            EXPECT_FALSE(help.isEmpty() || help.startsWith("Ввод ") || help.startsWith("Вибір ")) << help.toStdString();
            QTest::keyClick(input->TextBox(), Qt::Key_A, Qt::ControlModifier);
            // Cyrillic keys carry their text (QTest knows only Latin key codes).
            for (const QChar ch : fill->typed.front()) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(input->TextBox(), &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(input->TextBox(), &release);
            }
            fill->typed.pop_front();
            QTest::mouseClick(input->findChild<QPushButton*>("cmd_OK"), Qt::LeftButton);
            return input->result();
        }
        if (auto* print = dynamic_cast<frm_PRINT*>(&d)) {
            Show(*print);
            print->Tree()->setFocus();
            print->Tree()->setCurrentItem(print->Root());
            QTest::keyClick(print->Tree(), Qt::Key_Space);  // ticks the root and every group
            EXPECT_TRUE(print->StartButton()->isEnabled());
            QTest::mouseClick(print->StartButton(), Qt::LeftButton);
            print->close();
            return 0;
        }
        if (auto* test = dynamic_cast<vandrel::frm_TEST*>(&d)) {
            for (QTreeWidgetItemIterator it(test->Tree()); *it; ++it)
                if ((*it)->text(0).startsWith('['))  // a finding: "[code] - text"
                    findings << (*it)->data(0, Qt::UserRole).toString().left(7) + " " + (*it)->text(0);
            return 0;
        }
        ADD_FAILURE() << d.objectName().toStdString();
        return 0;
    }

    bool du41a = false;
    Fill* fill = nullptr;
    QStringList findings;
};

TEST_F(NewAct, MadeByMouseItIsApprovedSignedAndPrintedInEitherForm) {
    RecordingViewer();
    for (const bool form : {false, true}) {
        SCOPED_TRACE(form ? "ДУ-41а" : "ДУ-41");
        du41a = form;
        SampleStation("322905");
        if (form) {
            // A station whose character offers both forms.
            std::string xml = File("322905");
            vandrel::ReplaceAll(xml, "CLASS_CODE_REF=\"1\" CHAR_CODE_REF=\"2\"", "CLASS_CODE_REF=\"3\" CHAR_CODE_REF=\"4\"");
            Station("322905", xml);
        }
        Open("322905");
        auto main = std::make_unique<frm_MAIN>(*session);
        frm_MAIN& w = *main;
        w.Start();
        Show(w);
        OnModal([this](QDialog& d) { return Drive(d); });
        Press(w.Toolbar(), "ADD");
        cls_TRA* act = w.CurrentAct();
        ASSERT_NE(act, nullptr);
        EXPECT_EQ(act->DU41A(), form);
        EXPECT_EQ(act->TID(), "3229050005");  // the first object without an act: the passenger park

        Fill fills[] = {
            {"T000200", {1, 2, 3, 4}, {1, 1}, {"214/НЗ", "14.04.2025", "Начальник регіональної філії"}},
            {form ? "T350100" : "T060100", {2, 3, 4}, {1}, {"Начальник станції", "Коваленко О. П.", "07.04.2025"}},
            {form ? "T350200" : "T060200", {2, 3, 4}, {1}, {"Ревізор з безпеки руху поїздів", "Мельник І. В.", "10.04.2025"}},
        };
        for (Fill& f : fills) {
            fill = &f;
            Click(w.ItemTree(), w.ItemNode(f.item));
            w.OpenItem(w.ItemNode(f.item));  // as a double click on the node does
            EXPECT_TRUE(f.choices.empty() && f.typed.empty()) << f.item;
        }
        EXPECT_EQ(act->ConfirmPost(), "Начальник регіональної філії");
        EXPECT_EQ(act->MakeName(), "Коваленко О. П.");
        EXPECT_EQ(act->InspectDate(), "10.04.2025");

        // The analysis finds nothing the windows could not mend: at most the
        // empty securing norms, which the import fills.
        Click(w.ActTree(), w.ActNode("T3229050005"));
        Press(w.Toolbar(), "TEST");
        for (const QString& found : findings)
            EXPECT_TRUE(found.startsWith("E010101") && found.contains("Норми закріплення")) << found.toStdString();
        findings.clear();

        Press(w.Toolbar(), "PRINT");
        ViewerSettled();
        std::string viewed;
        ASSERT_TRUE(vandrel::ReadWholeFile(install->Path("viewed"), viewed));
        viewed.pop_back();  // one path a line
        // The viewer is given the package made from the document; the
        // document itself lies beside it.
        std::string shown = viewed.substr(viewed.rfind('\n') + 1);
        if (shown.size() > 5 && shown.compare(shown.size() - 5, 5, ".docx") == 0) shown.replace(shown.size() - 5, 5, ".xml");
        const QStringList paragraphs = Paragraphs(shown);
        for (const char* text : {"Начальник регіональної філії", "Коваленко О. П.", "Мельник І. В.",
                                 "Ревізор з безпеки руху поїздів"})
            EXPECT_TRUE(paragraphs.filter(QString::fromUtf8(text)).size() > 0) << text;
        // The maker's post names the station once.
        EXPECT_FALSE(paragraphs.filter("Начальник станції Городище-Подільське").isEmpty()) << paragraphs.join("|").toStdString();
        EXPECT_TRUE(paragraphs.filter("станції станції").isEmpty());
        OnModal({});
        main.reset();
        session.reset();
        std::filesystem::remove(install->Path("viewed"));
    }
}

}  // namespace
}  // namespace awtest
