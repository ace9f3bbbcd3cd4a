// The print dialog on the sample district station: ticking, the start
// button, the progress in the caption and the joined document.
#include "UiFixture.h"

#include "cls_TRA.h"
#include "frm_PRINT.h"
#include "TextFile.h"
#include "pub_WORDVIEWER.h"

#include <QEvent>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

using actwriter::cls_TRA;
using actwriter::frm_PRINT;

namespace awtest {
namespace {

// Keeps every caption a window shows.
class Captions : public QObject {
public:
    std::vector<QString> seen;
    // Records the new title of the watched widget each time it changes and returns false, so the
    // event still reaches the dialog and the dialog behaves as it would without the filter; the
    // cast assumes the filter is installed only on widgets.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange) seen.push_back(static_cast<QWidget*>(watched)->windowTitle());
        return false;
    }
};

// Fixture for the print dialog on the sample district station; the dialog is built on the act that
// Act() returns.
class PrintDialog : public UiTest {
protected:
    // Each call sets up and opens the station 322905 again, so a test calls it once; the act
    // belongs to the session's act list, not to the caller, and has its template loaded before the
    // dialog reads its groups.
    cls_TRA& Act() {
        SampleStation("322905");
        Open("322905");
        cls_TRA* act = session->Acts().Item("T322905");
        EXPECT_TRUE(act && act->load_DOT());
        return *act;
    }
};

TEST_F(PrintDialog, TheRootTicksEveryGroupAndStartNeedsATick) {
    frm_PRINT dialog(Act());
    EXPECT_EQ(dialog.windowTitle(), "Стелвар: Друк пунктів");
    QTreeWidgetItem* root = dialog.Root();
    // At least six groups must be listed, so that child(2) used below exists; the first child is
    // the title page, identified by its code in UserRole.
    ASSERT_GE(root->childCount(), 6);
    EXPECT_EQ(root->child(0)->data(0, Qt::UserRole).toString(), "T000100");
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    root->setCheckState(0, Qt::Checked);
    for (int i = 0; i < root->childCount(); ++i) EXPECT_EQ(root->child(i)->checkState(0), Qt::Checked);
    EXPECT_TRUE(dialog.StartButton()->isEnabled());
    root->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < root->childCount(); ++i) EXPECT_EQ(root->child(i)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    // A single ticked group, without the root, is enough to enable start.
    root->child(2)->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(dialog.StartButton()->isEnabled());
}

TEST_F(PrintDialog, ThreeTickedGroupsMakeOneDocumentOfThreeSections) {
    // Start hands the joined document to a word viewer, so the test is skipped when none is found.
    if (pub_WORDVIEWER::FindWordViewer().result != pub_WORDVIEWER::ViewerResult::Found) GTEST_SKIP();
    RecordingViewer();
    frm_PRINT dialog(Act());
    // Three groups under the root make four nodes: the last reaches 75%.
    QTreeWidgetItem* root = dialog.Root();
    while (root->childCount() > 3) delete root->child(3);
    for (int i = 0; i < 3; ++i) root->child(i)->setCheckState(0, Qt::Checked);
    // Installed before Start, so every intermediate caption set while printing is recorded, and
    // not just the final one.
    Captions captions;
    dialog.installEventFilter(&captions);
    // Start runs to completion before it returns the path of the joined document, and an empty
    // path means nothing was printed; the checks below then see the dialog as it was left
    // afterwards.
    const std::string path = dialog.Start();
    ASSERT_FALSE(path.empty());
    // The last message is the completion notice, number 1, and its text reports how many page
    // groups were joined.
    ASSERT_FALSE(messages->messages.empty());
    const pub_LANG::Message& done = messages->messages.back();
    EXPECT_EQ(done.number, 1);
    EXPECT_NE(done.text.find("Груп сторінок: 3."), std::string::npos) << done.text;
    EXPECT_NE(std::find(captions.seen.begin(), captions.seen.end(), "Стелвар: Друк пунктів (75%)"), captions.seen.end());
    EXPECT_EQ(dialog.windowTitle(), "Стелвар: Друк пунктів");
    // Start clears every tick, so start is disabled again and the current item goes back to the
    // root.
    EXPECT_FALSE(dialog.StartButton()->isEnabled());
    EXPECT_EQ(dialog.Tree()->currentItem(), root);
    for (int i = 0; i < root->childCount(); ++i) {  // unticked, and black again
        EXPECT_EQ(root->child(i)->checkState(0), Qt::Unchecked);
        EXPECT_EQ(root->child(i)->foreground(0).color(), dialog.palette().text().color()) << i;
    }

    vandrel::XmlDoc doc = vandrel::ParseXmlFile(path, {});
    ASSERT_TRUE(doc);
    const std::vector<xmlNodePtr> sections = vandrel::Select(doc.get(), "//*[local-name()='sect']");
    ASSERT_EQ(sections.size(), 3u);
    // Of the three sections, only the first two carry their properties inside a paragraph's pPr,
    // which closes each of them; the last keeps its own sectPr.
    EXPECT_EQ(vandrel::Select(doc.get(), "//*[local-name()='pPr']/*[local-name()='sectPr']").size(), 2u);
    // Waits for the recording viewer to write the file of viewed paths before the test reads it.
    ViewerSettled();
    std::string viewed;
    ASSERT_TRUE(vandrel::ReadWholeFile(install->Path("viewed"), viewed));
    // The viewer is given the package made from the document, beside it.
    EXPECT_NE(viewed.find(path.substr(0, path.rfind('.')) + ".docx"), std::string::npos) << viewed;
}

}  // namespace
}  // namespace awtest
