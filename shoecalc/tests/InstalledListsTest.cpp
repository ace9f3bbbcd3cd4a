// The installed dictionaries and transforms give the calculator the lists it
// relies on: wagons and locomotives whose texts begin with their lengths, in
// the order of their codes; the profile types offered for a computed type;
// who lays and removes the shoes.
#include "ShoecalcLists.h"
#include "TestSupport.h"
#include "Xml.h"
#include "pub_LANG.h"
#include "pub_XML.h"

#include <gtest/gtest.h>

namespace {

class InstalledLists : public ::testing::Test {
protected:
    InstalledLists() : install("Shoecalc") {
        install.CopyInstalled("Dic");
        install.CopyInstalled("Xsl");
        pub_LANG::SetCode("UKR");
    }
    ~InstalledLists() override { pub_LANG::SetCode("UKR"); }
    vtest::ScratchInstall install;
};

}  // namespace

// Both languages are checked, so the rule that the position gives the code and the lengths read
// from the texts must hold whatever wording the dictionary gives in each.
TEST_F(InstalledLists, WagonsAreListedByCodeFromOneWithTheirLengths) {
    for (const char* lang : {"UKR", "RUS"}) {
        pub_LANG::SetCode(lang);
        const auto wagons = shoecalc::WagonList();
        ASSERT_GE(wagons.size(), 5u);
        for (std::size_t i = 0; i < wagons.size(); ++i) {
            // The data of item i must be i + 1: the first wagon, at index 0, carries "1", so a
            // list sorted by anything but the code fails here.
            EXPECT_EQ(wagons[i].data, std::to_string(i + 1)) << "the position is the code";
            const auto length = shoecalc::LengthFromItemText(wagons[i].text);
            ASSERT_TRUE(length) << wagons[i].text;
            // Each wagon length must lie strictly between 10 and 30; a text whose leading length
            // cannot be read already stops the loop at the ASSERT above.
            EXPECT_GT(*length, 10.0f);
            EXPECT_LT(*length, 30.0f);
        }
        EXPECT_EQ(shoecalc::LengthFromItemText(wagons[0].text), 14.0f) << "code 1 is the conventional wagon";
    }
    // The dictionary is shared with the parks-and-tracks editor, which lists
    // NAME_PREDL; the reports print it after "наведена в".
    const auto dic = pub_XML::LoadDic("VAGON");
    // Every ITEM of the VAGON dictionary must have a WIDTH attribute and non-empty text in both
    // the NAME and NAME_PREDL forms for both UKR and RUS.
    for (xmlNodePtr item : vandrel::Select(dic.get(), "//ITEM")) {
        EXPECT_TRUE(vandrel::Attr(item, "WIDTH"));
        for (const char* child : {"NAME/UKR", "NAME/RUS", "NAME_PREDL/UKR", "NAME_PREDL/RUS"})
            EXPECT_FALSE(vandrel::NodeText(vandrel::SelectFirst(item, child)).empty()) << child;
    }
}

TEST_F(InstalledLists, LocomotivesAreListedByCodeFromNone) {
    const auto locos = shoecalc::LocomotiveList();
    ASSERT_GE(locos.size(), 2u);
    // Locomotive codes start at 0, unlike wagons: the item at position 0 has length 0, and each
    // later item's data equals its index i.
    EXPECT_EQ(shoecalc::LengthFromItemText(locos[0].text), 0.0f);
    for (std::size_t i = 0; i < locos.size(); ++i) {
        EXPECT_EQ(locos[i].data, std::to_string(i));
        EXPECT_TRUE(shoecalc::LengthFromItemText(locos[i].text)) << locos[i].text;
    }
}

TEST_F(InstalledLists, EveryComputedProfileTypeIsOfferedFirst) {
    // For each computed type 1 to 5 the list must start with that same type; type 0 offers an
    // empty list.
    for (int type = 1; type <= 5; ++type) {
        const auto offered = shoecalc::ProfileTypeList(type);
        ASSERT_FALSE(offered.empty()) << type;
        EXPECT_EQ(offered.front().data, std::to_string(type));
        EXPECT_FALSE(offered.front().text.empty());
        // The crest procedure only for a crest.
        for (const auto& item : offered) {
            // Code "4" may appear in the offered list only when the computed type is 4.
            if (type != 4) { EXPECT_NE(item.data, "4") << type; }
        }
    }
    EXPECT_TRUE(shoecalc::ProfileTypeList(0).empty());
}

TEST_F(InstalledLists, TheOtherListsOfTheDialogs) {
    const auto sides = shoecalc::SideList();
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_EQ(sides[0].data, "1");
    EXPECT_EQ(shoecalc::FormulaList().size(), 2u);
    const auto sets = shoecalc::WhoSetsList();
    const auto removes = shoecalc::WhoRemovesList();
    ASSERT_FALSE(sets.empty());
    ASSERT_FALSE(removes.empty());
    EXPECT_EQ(sets[0].text, "Складач поїздів");
    EXPECT_EQ(removes[0].text, "Складач поїздів");
    const auto marks = shoecalc::MarkTypeList();
    ASSERT_GE(marks.size(), 8u);
    EXPECT_EQ(marks[0].text, "стрілочного переводу");
    EXPECT_EQ(shoecalc::MarkTypeShort(0), "стр.");
    for (std::size_t i = 0; i < marks.size(); ++i) {
        // The data is one-based while MarkTypeShort takes the zero-based index, so the item with
        // data "1" goes with MarkTypeShort(0).
        EXPECT_EQ(marks[i].data, std::to_string(i + 1)) << "item n goes with the code n + 1";
        EXPECT_FALSE(shoecalc::MarkTypeShort(static_cast<int>(i)).empty()) << marks[i].text;
    }
    // The language switches to RUS only at the end; the fixture's destructor sets UKR back for the
    // next test.
    pub_LANG::SetCode("RUS");
    EXPECT_EQ(shoecalc::WhoSetsList()[0].text, "Составитель поездов");
}
