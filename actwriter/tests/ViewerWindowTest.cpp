// The viewer a person sees, on a display of the test's own: a print of an
// item opens a LibreOffice window; while it is open the next print is
// refused (public message 5), once it is closed the next print goes ahead.
// A viewer that ends at once never blocks.
#include "UiFixture.h"

#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "frm_PRINT.h"
#include "pub_INI.h"

#include <QStandardPaths>

#include <filesystem>

using actwriter::cls_ITEM;
using actwriter::cls_TRA;

namespace awtest {
namespace {

class ViewerWindow : public UiTest {
protected:
    cls_ITEM& SpecialConditions() {
        SampleStation("322905");
        Open("322905");
        cls_TRA* act = session->Acts().Item("T322905");
        EXPECT_TRUE(act && act->load_DOT());
        return *act->ITEMs()->Item("T040000");  // a group of one page: no page count needed
    }
    int Refusals() const {
        int n = 0;
        for (const auto& m : messages->messages) n += m.number == 5;
        return n;
    }
};

TEST_F(ViewerWindow, OpenWhileItsWindowIsOpenAndNotOnceItIsClosed) {
    const QString office = QStandardPaths::findExecutable("soffice");
    if (office.isEmpty()) GTEST_SKIP() << "no LibreOffice";
    vtest::VirtualDisplay display;
    if (!display.Available()) GTEST_SKIP() << "no Xvfb";
    cls_ITEM& item = SpecialConditions();
    pub_INI::SetIni("Pub", "Viewer", office.toStdString());

    ASSERT_FALSE(actwriter::PrintItem(item).empty());
    // LibreOffice's first start in a new profile is slow on a busy machine.
    const std::vector<std::string> windows = display.WaitForWindows("libreoffice-writer", 600);
    ASSERT_FALSE(windows.empty()) << "the viewer showed no window";
    EXPECT_TRUE(actwriter::PrintItem(item).empty());
    EXPECT_EQ(Refusals(), 1);

    const std::string left = display.CloseWindows("libreoffice-writer", 60);
    ASSERT_TRUE(left.empty()) << "the viewer's windows did not close:\n" << left;
    EXPECT_FALSE(actwriter::PrintItem(item).empty());
    EXPECT_EQ(Refusals(), 1);
    vtest::EndViewers(*install);
}

TEST_F(ViewerWindow, AMissingViewerIsToldAndNothingIsPrinted) {
    cls_ITEM& item = SpecialConditions();
    pub_INI::SetIni("Pub", "Viewer", install->Path("no viewer"));
    messages->messages.clear();
    EXPECT_TRUE(actwriter::PrintItem(item).empty());
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_EQ(messages->messages[0].number, 2);
    EXPECT_NE(messages->messages[0].text.find(install->Path("no viewer")), std::string::npos)
        << messages->messages[0].text;
}

TEST_F(ViewerWindow, AViewerThatEndsAtOnceNeverBlocks) {
    vtest::VirtualDisplay display;
    cls_ITEM& item = SpecialConditions();
    install->Write("viewer", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(install->Path("viewer"), std::filesystem::perms::owner_all);
    pub_INI::SetIni("Pub", "Viewer", install->Path("viewer"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(actwriter::PrintItem(item).empty()) << i;
    EXPECT_EQ(Refusals(), 0);
}

}  // namespace
}  // namespace awtest
