// The installed print templates, run on the sample stations: every page
// group of both forms in both languages has its template, and printing the
// whole act fills every item's bookmarks into one document of sections.
#include "TestSupport.h"

#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "cls_WORDML.h"
#include "cls_XML.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using actwriter::cls_ITEM;
using actwriter::cls_TRA;
using actwriter::cls_TRAs;

namespace {

// One printed act: its code (with a T prefix in the act list), whether the act must have the
// ДУ-41а form, and the language code set before anything is loaded.
struct Case {
    const char* tid;
    bool du41a;
    const char* language;
};

// The test list names a case by its act and language, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.tid << ' ' << c.language; }

// Each case works in a fresh scratch install holding the installed Data, Dic, Dot and Xsl folders,
// so templates are read as shipped.
class PrintInstalled : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        install = std::make_unique<vtest::ScratchInstall>("Actwriter");
        for (const char* folder : {"Data", "Dic", "Dot", "Xsl"}) install->CopyInstalled(folder);
        // The language is set before the act is loaded, so the templates of that language are the
        // ones used.
        pub_LANG::SetCode(GetParam().language);
    }
    void TearDown() override {
        // Acts go before the XML they were built from, and both go before the install whose files
        // they read; the language returns to UKR so later tests start from it.
        acts.reset();
        xml.reset();
        install.reset();
        pub_LANG::SetCode("UKR");
    }
    std::unique_ptr<vtest::ScratchInstall> install;
    std::unique_ptr<cls_XML> xml;
    std::unique_ptr<cls_TRAs> acts;
};

// The number of nodes the XPath selects in doc.
std::size_t Count(xmlDocPtr doc, const std::string& xpath) { return vandrel::Select(doc, xpath).size(); }

TEST_P(PrintInstalled, WholeActPrintsIntoOneDocumentOfSections) {
    xml = std::make_unique<cls_XML>();
    ASSERT_TRUE(xml->Load("322905"));
    acts = std::make_unique<cls_TRAs>(*xml);
    cls_TRA* act = acts->Item(std::string("T") + GetParam().tid);
    // When the sample has no act of that code, a new act element of the chosen form is made from
    // the station source and added, so each form has an act to print.
    if (!act) {
        vandrel::XmlDoc made = cls_TRAs::CreateElement(xml->Source(), GetParam().tid, GetParam().du41a, "12.12.2026 10:00");
        ASSERT_TRUE(made);
        act = acts->AddNew(xmlDocGetRootElement(made.get()));
    }
    ASSERT_NE(act, nullptr);
    ASSERT_EQ(act->DU41A(), GetParam().du41a);
    ASSERT_TRUE(act->load_DOT());

    // Each group's start item is looked up by its code with a T prefix; at least five groups are
    // required.
    const std::vector<actwriter::PrintGroup> groups = actwriter::PrintableGroups(*act);
    ASSERT_GE(groups.size(), 5u);
    std::vector<cls_ITEM*> starts;
    for (const auto& g : groups) starts.push_back(act->ITEMs()->Item("T" + g.code));
    // Every addition has its own template too.
    for (int i = 1; i <= act->ITEMs()->Count(); ++i) {
        cls_ITEM* item = act->ITEMs()->Item(i);
        if (item->IsAddition()) starts.push_back(item);
    }
    actwriter::PrintOptions options;
    const std::string out = install->Path("Tmp/whole.xml");
    // Every start, whether a group or an addition, is printed into one file with default options.
    const auto outcome = actwriter::PrintGroups(*act, starts, out, options);
    EXPECT_EQ(outcome.result, actwriter::PrintResult::Printed);
    EXPECT_TRUE(outcome.missing.empty()) << outcome.missing.front();
    // Each start counts as one printed group.
    EXPECT_EQ(outcome.groups, static_cast<int>(starts.size()));

    vandrel::XmlDoc doc = vandrel::ParseXmlFile(out, {});
    ASSERT_TRUE(doc);
    EXPECT_EQ(Count(doc.get(), "//*[local-name()='sect']"), starts.size());
    // The styles appear once, directly under the root, so joining the groups did not repeat them.
    EXPECT_EQ(Count(doc.get(), "/*/*[local-name()='styles']"), 1u);
    // A4 throughout, each group numbered from its own first page.
    EXPECT_EQ(Count(doc.get(), "//*[local-name()='sectPr']"), starts.size());
    // 11906 by 16838 twips is A4 portrait.
    EXPECT_EQ(Count(doc.get(), "//*[local-name()='pgSz'][@*[local-name()='w']='11906'][@*[local-name()='h']='16838']"),
              starts.size());
    // Allows one group fewer than the count of groups to have a page-number start.
    EXPECT_GE(Count(doc.get(), "//*[local-name()='pgNumType']"), groups.size() - 1);
    // The bookmarks of every item are there: a table's rows, a text's
    // paragraphs, and the names and endorsements.
    for (int i = 1; i <= act->ITEMs()->Count(); ++i) {
        cls_ITEM* item = act->ITEMs()->Item(i);
        const std::string code = item->Code();
        // Skipped are items without a start page and the confirmation, maker and inspector items,
        // whose data are checked through the MARK_ bookmarks below instead.
        if (item->StartPageNum() == 0 || code == "000200" || code == "060100" || code == "060200" ||
            code == "350100" || code == "350200")
            continue;
        // A table item leaves exactly one TABLE_ bookmark of its code and a text item exactly one
        // TEXT_ bookmark; other item types are not checked here.
        if (item->ItemType() == cls_ITEM::Type::Table) {
            EXPECT_EQ(Count(doc.get(), "//*[@*[local-name()='name']='TABLE_" + code + "']"), 1u) << code;
        }
        if (item->ItemType() == cls_ITEM::Type::Text) {
            EXPECT_EQ(Count(doc.get(), "//*[@*[local-name()='name']='TEXT_" + code + "']"), 1u) << code;
        }
    }
    // A mark may occur more than once in the joined document, so each one is only required to be
    // present.
    for (const char* mark : {"MARK_TRA_NAME", "MARK_CONFIRM_POST", "MARK_CONFIRM_DOC", "MARK_MAKE_POST",
                             "MARK_MAKE_DATE", "MARK_MAKE_NAME", "MARK_INSPECT_POST", "MARK_INSPECT_DATE",
                             "MARK_INSPECT_NAME"})
        EXPECT_GE(Count(doc.get(), std::string("//*[@*[local-name()='name']='") + mark + "']"), 1u) << mark;
}

// The ДУ-41а cases use 32290577, which the test creates when the sample holds no act of that code.
INSTANTIATE_TEST_SUITE_P(Forms, PrintInstalled,
                         ::testing::Values(Case{"322905", false, "UKR"}, Case{"322905", false, "RUS"},
                                           Case{"32290577", true, "UKR"}, Case{"32290577", true, "RUS"}),
                         [](const auto& info) {
                             // Names the cases by form and language, for example DU41A_RUS.
                             return std::string(info.param.du41a ? "DU41A_" : "DU41_") + info.param.language;
                         });

}  // namespace
