// Page numbers of printed acts as LibreOffice lays them out, read from the
// PDF page by page: each group numbered from its first reserved page in any
// selection, and the pages of a group that runs over its reserve numbered
// with the last reserved number and a letter (12а), the later groups
// keeping their reserved numbers.
#include "TestSupport.h"

#include "ActPrint.h"
#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "cls_XML.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <regex>

using actwriter::cls_ITEM;
using actwriter::cls_TRA;
using actwriter::cls_TRAs;
using actwriter::cls_WORDML;

namespace {

// The page number in the header of each page (the band above the text).
std::vector<std::string> HeaderNumbers(const std::string& pdf, int pages) {
    std::vector<std::string> numbers;
    for (int n = 1; n <= pages; ++n) {
        const QString page = QString::number(n);
        const vtest::ToolRun run = vtest::RunTool(
            "pdftotext", {"-f", page, "-l", page, "-x", "0", "-y", "0", "-W", "600", "-H", "50",
                          QString::fromStdString(pdf), "-"});
        numbers.push_back(QString::fromStdString(run.out).simplified().toStdString());
    }
    return numbers;
}

// More norms rows in 3.10 of the act 322905: three copies of its first
// eight, so that the item runs over its two reserved pages.
void AddNormsRows(const vtest::ScratchInstall& install) {
    const std::string path = install.Path("Data/322905_TRA.xml");
    std::string xml = vtest::FromCp1251(vtest::ReadFile(path));
    const std::size_t item = xml.find("<ITEM CODE=\"031000\"");
    ASSERT_NE(item, std::string::npos);
    const std::size_t first = xml.find("<TR>", item);
    std::size_t end = first;
    for (int i = 0; i < 8; ++i) end = xml.find("</TR>", end) + 5;
    const std::string rows = xml.substr(first, end - first);
    xml.insert(first, rows + rows + rows);
    vtest::WriteCp1251(path, xml);
}

// A text of sixty lines in 4 "Особливі умови" of the act 322905, so that
// the item runs over its one reserved page inside its one row.
void AddConditions(const vtest::ScratchInstall& install) {
    const std::string path = install.Path("Data/322905_TRA.xml");
    std::string xml = vtest::FromCp1251(vtest::ReadFile(path));
    const std::size_t item = xml.find("<ITEM CODE=\"040000\"");
    ASSERT_NE(item, std::string::npos);
    const std::size_t field = xml.find("<FIELD TEXT=\"", item);
    ASSERT_NE(field, std::string::npos);
    const std::size_t value = field + std::strlen("<FIELD TEXT=\"");
    std::string text;
    for (int i = 1; i <= 60; ++i)
        text += (i > 1 ? "&#10;" : "") + std::to_string(i) +
                ". Маневрові пересування на коліях парку виконуються з дозволу чергового по станції.";
    xml.replace(value, xml.find('"', value) - value, text);
    vtest::WriteCp1251(path, xml);
}

struct Case {
    const char* name;
    const char* tid;   // an act of the sample, or one made of the form
    bool du41a;
    void (*grow)(const vtest::ScratchInstall&);  // makes an item run over its reserve, or null
    const char* groups;
    std::vector<std::string> expected;  // "" when the whole act's plan is expected
};

// The test list names a case by its name, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PageNumbers : public ::testing::TestWithParam<Case> {};

TEST_P(PageNumbers, FollowTheActsPagePlan) {
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "no LibreOffice";
    const Case& c = GetParam();
    vtest::ScratchInstall install("Actwriter");
    for (const char* folder : {"Data", "Dic", "Dot", "Xsl"}) install.CopyInstalled(folder);
    install.Write("Tmp/.keep", "");
    if (c.grow) c.grow(install);
    pub_LANG::SetCode("UKR");

    cls_XML xml;
    ASSERT_TRUE(xml.Load("322905"));
    cls_TRAs acts(xml);
    cls_TRA* act = acts.Item(std::string("T") + c.tid);
    if (!act) {
        vandrel::XmlDoc made = cls_TRAs::CreateElement(xml.Source(), c.tid, c.du41a, "12.12.2026 10:00");
        ASSERT_TRUE(made);
        act = acts.AddNew(xmlDocGetRootElement(made.get()));
    }
    ASSERT_TRUE(act && act->load_DOT());

    std::vector<std::string> expected = c.expected;
    if (expected.empty()) {
        // The whole act: every group on its reserved numbers (the title page
        // has none), 3.10 with one lettered page more.
        for (const auto& g : actwriter::PrintableGroups(*act)) {
            cls_ITEM* item = act->ITEMs()->Item("T" + g.code);
            cls_WORDML writer(act);
            writer.SetStartItem(item);
            const int reserved = std::max(1, writer.ReservedPages());
            if (item->ItemType() == cls_ITEM::Type::Title) {
                expected.push_back("");
                continue;
            }
            for (int p = 0; p < reserved; ++p) expected.push_back(std::to_string(item->StartPageNum() + p));
            if (g.code == "031000") expected.push_back("12а");
        }
    }

    const std::string out = install.Path("Tmp/print.xml");
    std::string error;
    ASSERT_EQ(actwriter::PrintActTo(*act, c.groups, out, true, &error), actwriter::ToolPrintResult::Printed) << error;
    const std::string pdf = install.Path("Tmp/print.pdf");
    const int pages = actwriter::PdfPageCount(pdf);
    EXPECT_EQ(HeaderNumbers(pdf, pages), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Prints, PageNumbers,
    ::testing::Values(Case{"NormsAloneAsInstalled", "322905", false, nullptr, "031000", {"11", "12"}},
                      Case{"NormsAloneRunningOver", "322905", false, AddNormsRows, "031000", {"11", "12", "12а"}},
                      Case{"WholeActWithNormsRunningOver", "322905", false, AddNormsRows, "all", {}},
                      Case{"OnePageGroupRunningOver", "322905", false, AddConditions, "040000", {"13", "13а"}},
                      Case{"Du41aSelection", "32290577", true, nullptr, "000100,270000,350000", {"", "7", "8", "10"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
