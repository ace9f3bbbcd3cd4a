// The whole act of the sample district station printed by the tool, laid out
// by LibreOffice into a PDF and checked page by page: every page group
// starts on a page of its own and occupies at least its reserved pages.
#include "TestSupport.h"

#include "ActPrint.h"
#include "WordPackage.h"
#include "cls_ITEM.h"
#include "cls_TRA.h"
#include "cls_XML.h"

#include <QStandardPaths>

#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <algorithm>
#include <memory>

using actwriter::cls_ITEM;
using actwriter::cls_TRA;
using actwriter::cls_TRAs;
using actwriter::cls_WORDML;

namespace {

std::string Normalized(const std::string& s) {
    std::string out;
    bool blank = false;
    for (char c : s) {
        const bool space = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (space) {
            blank = !out.empty();
            continue;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

TEST(PrintWholeAct, EveryGroupMeetsItsReservedPagesInThePdf) {
    if (QStandardPaths::findExecutable("soffice").isEmpty()) GTEST_SKIP() << "no LibreOffice";
    vtest::ScratchInstall install("Actwriter");
    for (const char* folder : {"Data", "Dic", "Dot", "Xsl"}) install.CopyInstalled(folder);
    install.Write("Tmp/.keep", "");
    const std::string out = install.Path("Tmp/act.xml");
    const vtest::ToolRun run = vtest::RunTool(
        TRA_EXE, {"--install", QString::fromStdString(install.Base()), "--lang", "UKR", "--act", "322905", "--print",
                  "all", "--out", QString::fromStdString(out), "--pdf", "322905"},
        {}, vtest::kOfficeToolTimeoutMs);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::unique_ptr<poppler::document> pdf(poppler::document::load_from_file(install.Path("Tmp/act.pdf")));
    ASSERT_TRUE(pdf);
    std::vector<std::string> pages;
    for (int i = 0; i < pdf->pages(); ++i) {
        std::unique_ptr<poppler::page> page(pdf->create_page(i));
        const poppler::byte_array bytes = page->text().to_utf8();
        pages.push_back(Normalized(std::string(bytes.begin(), bytes.end())));
    }

    // The groups as the model sees them, with the heading each starts with.
    pub_LANG::SetCode("UKR");
    cls_XML xml;
    ASSERT_TRUE(xml.Load("322905"));
    cls_TRAs acts(xml);
    cls_TRA* act = acts.Item("T322905");
    ASSERT_TRUE(act && act->load_DOT());
    struct Group {
        std::string heading;
        int reserved;
    };
    std::vector<Group> groups;
    for (const auto& g : actwriter::PrintableGroups(*act)) {
        cls_ITEM* item = act->ITEMs()->Item("T" + g.code);
        cls_WORDML writer(act);
        writer.SetStartItem(item);
        const std::string heading = item->ItemType() == cls_ITEM::Type::Title ? "ТЕХНІЧНО-РОЗПОРЯДЧИЙ АКТ"
                                                                             : Normalized(item->Num() + item->Text());
        groups.push_back({heading, std::max(1, writer.ReservedPages())});
    }
    ASSERT_GE(groups.size(), 6u);

    // Each group's heading opens a page; the next group opens no earlier
    // than its reserved pages after it.
    int reservedTotal = 0;
    std::size_t from = 0;
    std::vector<std::size_t> starts;
    for (const Group& g : groups) {
        std::size_t at = from;
        while (at < pages.size() && pages[at].find(g.heading) == std::string::npos) ++at;
        ASSERT_LT(at, pages.size()) << "no page shows " << g.heading;
        starts.push_back(at);
        from = at + 1;
        reservedTotal += g.reserved;
    }
    starts.push_back(pages.size());
    for (std::size_t i = 0; i < groups.size(); ++i)
        EXPECT_GE(starts[i + 1] - starts[i], static_cast<std::size_t>(groups[i].reserved)) << groups[i].heading;
    EXPECT_EQ(starts.front(), 0u);
    EXPECT_GE(static_cast<int>(pages.size()), reservedTotal);

    // The same act as a plain office program shows it (the package the
    // viewer shows, opened with a fresh profile): the pages of our PDF, the
    // park headings of 3.10 printed, a track's equal cells merged.
    std::string error;
    const std::string package = vandrel::PackagePathFor(out);
    ASSERT_EQ(vandrel::ConvertToPackage(out, package, &error), vandrel::PackageResult::Packed) << error;
    const std::vector<vtest::OfficeView> views = vtest::OpenInFreshOffice({package}, install.Path("odf"));
    ASSERT_EQ(views.size(), 1u);
    const vtest::OfficeView& view = views[0];
    ASSERT_FALSE(view.file.empty());
    EXPECT_EQ(view.pages, pdf->pages());
    const auto has = [](const std::vector<std::string>& texts, const std::string& prefix) {
        return std::any_of(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    };
    for (const char* park : {"Пасажирський парк", "Парк А", "Сортувальний парк"})
        EXPECT_TRUE(std::find(view.columnSpanned.begin(), view.columnSpanned.end(), park) != view.columnSpanned.end())
            << park << " in " << view.file;
    // Track 16's two norms rows share the track's cell.
    const std::string track = "Колія № 16 від г.с. 73 до г.с. 74";
    EXPECT_TRUE(has(view.rowSpanned, track)) << view.file;
    EXPECT_EQ(std::count_if(view.cells.begin(), view.cells.end(),
                            [&](const std::string& t) { return t.rfind(track, 0) == 0; }),
              1)
        << "a merged text stands once";
    pub_LANG::SetCode("UKR");
}

}  // namespace
