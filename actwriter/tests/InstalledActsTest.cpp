// The installed act templates with their dictionaries and transforms, run on
// the sample stations: every source a template names gives the form the model
// reads, acts are created and filled from the stations' data, and the texts
// come out as a station engineer expects them.
#include "TestSupport.h"

#include "ActReport.h"
#include "Number.h"
#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "cls_TEXT.h"
#include "cls_TRA.h"
#include "cls_XML.h"
#include "pub_CONV.h"
#include "pub_XML.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

using actwriter::cls_COLUMN;
using actwriter::cls_FIELD;
using actwriter::cls_ITEM;
using actwriter::cls_ITEMs;
using actwriter::cls_REFs;
using actwriter::cls_ROW;
using actwriter::cls_ROWs;
using actwriter::cls_TEXT;
using actwriter::cls_TRA;
using actwriter::cls_TRAs;

namespace {

// These are the sample station codes, the two form folders and the two language codes that the
// tests below loop over.
const char* const kStations[] = {"322805", "322905", "452108"};
const char* const kForms[] = {"DU41", "DU41A"};
const char* const kLanguages[] = {"UKR", "RUS"};

class InstalledActs : public ::testing::Test {
protected:
    // SetUp copies the installed Data, Dic, Dot and Xsl folders into a scratch install, so tests
    // can change and delete files freely. It starts in UKR, because the expected texts depend on
    // the language.
    void SetUp() override {
        install = std::make_unique<vtest::ScratchInstall>("Actwriter");
        for (const char* folder : {"Data", "Dic", "Dot", "Xsl"}) install->CopyInstalled(folder);
        pub_LANG::SetCode("UKR");
    }
    void TearDown() override {
        // Acts are released before the document they were built from, and the install goes last.
        // The language is reset here because SetCode changes state that later tests read.
        acts.reset();
        xml.reset();
        install.reset();
        pub_LANG::SetCode("UKR");
    }
    void Open(const std::string& code) {
        // The old act list is dropped first, since it was built on the cls_XML that the next line
        // replaces.
        acts.reset();
        xml = std::make_unique<cls_XML>();
        ASSERT_TRUE(xml->Load(code));
        acts = std::make_unique<cls_TRAs>(*xml);
    }
    // A new act made by the installed creation transform and added to the station.
    cls_TRA* Create(const std::string& tid, bool du41a) {
        // CreateElement runs the installed creation transform with a fixed date, so DateUpdate can
        // be checked exactly. If an act with the same TID exists, it is deleted first, so the new
        // one replaces it instead of meeting a duplicate.
        vandrel::XmlDoc made = cls_TRAs::CreateElement(xml->Source(), tid, du41a, "12.12.2026 10:00");
        EXPECT_TRUE(made) << tid;
        if (!made) return nullptr;
        if (cls_TRA* old = acts->Item("T" + tid)) acts->Delete(old->ID());
        return acts->AddNew(xmlDocGetRootElement(made.get()));
    }
    std::unique_ptr<vtest::ScratchInstall> install;
    std::unique_ptr<cls_XML> xml;
    std::unique_ptr<cls_TRAs> acts;
};

// The TRACK elements of an act's scope that are in use.
int ActiveTracks(xmlDocPtr doc, const std::string& xpathOfScope) {
    // Counts the TRACK children of the scope nodes, leaving out those with PR_NACTIVE='1'. A track
    // without the attribute counts as in use.
    return static_cast<int>(vandrel::Select(doc, xpathOfScope + "/TRACK[not(@PR_NACTIVE='1')]").size());
}

}  // namespace

// For each form, each item's structure is reduced to a string: its type, start page and addition
// flag, then per column each field's attributes joined by "," and ";" with "/" after the column,
// then the number of text fields. The Ukrainian strings fill the map, and the Russian ones must
// match them.
TEST_F(InstalledActs, TemplatesAreCompleteAndBothLanguagesAgree) {
    for (const char* form : kForms) {
        std::map<std::string, std::string> shape;  // item code -> its structure, per language
        for (const char* lang : kLanguages) {
            SCOPED_TRACE(std::string(form) + "_" + lang);
            vandrel::XmlDoc dot = pub_XML::LoadDot(std::string(form) + "_" + lang);
            const auto items = vandrel::Select(dot.get(), "//BODY/ITEM");
            // There must be more than 10 items and fewer than 256.
            ASSERT_GT(items.size(), 10u);
            ASSERT_LT(items.size(), 256u);
            std::set<std::string> codes;
            for (xmlNodePtr item : items) {
                const std::string code = vandrel::AttrOr(item, "CODE");
                SCOPED_TRACE(code);
                EXPECT_EQ(code.size(), 6u);
                EXPECT_TRUE(codes.insert(code).second) << "twice";
                for (const char* required : {"NAME", "TYPE_CODE_REF", "HIDE_NUM"}) EXPECT_TRUE(vandrel::Attr(item, required)) << required;
                std::string s = vandrel::AttrOr(item, "TYPE_CODE_REF") + vandrel::AttrOr(item, "START_PAGE_NUM") +
                                vandrel::AttrOr(item, "PR_ADDITION") + "|";
                // A table needs a THEAD, one TH for each COL, and COL widths that sum to 100. Each
                // WIDTH is read without its last character, so "25x" counts 25. A width that does
                // not parse adds -1000, which keeps the total from reaching 100.
                if (vandrel::AttrOr(item, "TYPE_CODE_REF") == "2") {
                    xmlNodePtr table = vandrel::FirstChildElement(item, "TABLE");
                    ASSERT_NE(table, nullptr);
                    EXPECT_NE(vandrel::FirstChildElement(table, "THEAD"), nullptr);
                    int width = 0;
                    const auto cols = vandrel::Select(table, "COLGROUP/COL");
                    EXPECT_EQ(vandrel::Select(table, "THEAD/TR/TH").size(), cols.size());
                    for (xmlNodePtr col : cols) {
                        std::string w = vandrel::AttrOr(col, "WIDTH");
                        ASSERT_FALSE(w.empty());
                        w.pop_back();
                        width += static_cast<int>(vandrel::number::ParseInteger(w).value_or(-1000));
                        for (xmlNodePtr field : vandrel::ChildElements(col, "FIELD")) {
                            const std::string type = vandrel::AttrOr(field, "TYPE_CODE_REF");
                            // Choice fields of type 2 or 3 must declare TEXT_EDIT and
                            // MULTI_SELECT. They must also name a dictionary or a transform.
                            if (type == "2" || type == "3") {
                                EXPECT_TRUE(vandrel::Attr(field, "TEXT_EDIT") && vandrel::Attr(field, "MULTI_SELECT"));
                                EXPECT_FALSE(vandrel::AttrOr(field, "SRC_DIC").empty() && vandrel::AttrOr(field, "SRC_XSL").empty());
                            }
                            for (const char* a : {"TYPE_CODE_REF", "DATA_TYPE", "SRC_DIC", "SRC_XSL", "GRP_XSL", "MRG_XSL",
                                                  "TEXT_EDIT", "MULTI_SELECT", "PR_USE_TRA_CODE", "PARENT_COLUMN_REF"})
                                s += vandrel::AttrOr(field, a) + ",";
                            s += ";";
                        }
                        s += "/";
                    }
                    EXPECT_EQ(width, 100);
                }
                s += vandrel::number::Integer(static_cast<long long>(vandrel::Select(item, "TEXT/FIELD").size()));
                // UKR comes first in kLanguages, so the map is complete before RUS compares
                // against it. A code only in RUS makes an empty entry, which fails the comparison.
                // The size check at the end catches a code set that differs between the languages.
                if (std::string(lang) == "UKR") shape[code] = s;
                else EXPECT_EQ(shape[code], s) << "the Russian template differs";
            }
            EXPECT_EQ(codes.size(), shape.size());
        }
    }
}

// For every station, language and form, a new act is created and every item is walked, recording
// the mechanisms its fields use. The final set must equal the list exactly, so a mechanism dropped
// from the templates fails this test, and so does a new type or data type.
TEST_F(InstalledActs, EveryFieldSourceGivesTheFormTheModelReads) {
    // Every mechanism of the model is used by some field of the installed templates.
    std::set<std::string> used;
    for (const char* code : kStations) {
        Open(code);
        for (const char* lang : kLanguages) {
            pub_LANG::SetCode(lang);
            for (const bool du41a : {false, true}) {
                cls_TRA* act = Create(code, du41a);
                ASSERT_NE(act, nullptr);
                ASSERT_TRUE(act->load_DOT());
                const cls_ITEMs* items = act->ITEMs();
                for (int i = 1; i <= items->Count(); ++i) {
                    cls_ITEM* item = items->Item(i);
                    SCOPED_TRACE(std::string(code) + " " + lang + " " + item->TID());
                    if (item->IsAddition()) used.insert("addition");
                    if (item->LoadTextData()) {
                        for (int t = 1; t <= item->TextFields()->Count(); ++t) {
                            const cls_TEXT* text = item->TextFields()->Item(t);
                            // A text field whose template names SRC_XSL gets its text from a
                            // transform. That text must contain the word for tracks in the current
                            // language.
                            if (!vandrel::AttrOr(text->DotSource(), "SRC_XSL").empty()) {
                                EXPECT_NE(text->DotText().find(lang == std::string("UKR") ? "колій" : "путей"), std::string::npos)
                                    << text->DotText();
                                used.insert("proposed text");
                            }
                        }
                    }
                    if (item->ItemType() != cls_ITEM::Type::Table) continue;
                    item->LoadColumns();
                    item->Columns()->Item(1)->LoadMergeSource();
                    for (int c = 1; c <= item->Columns()->Count(); ++c) {
                        cls_COLUMN* column = item->Columns()->Item(c);
                        column->LoadMergeSource();
                        if (column->ShowDash()) used.insert("SHOW_DASH");
                        if (column->FirstLitBig()) used.insert("FIRST_LIT_BIG");
                        if (column->VMerge()) used.insert("MERGE");
                        for (int f = 1; f <= column->Fields()->Count(); ++f) {
                            const cls_FIELD* field = column->Fields()->Item(f);
                            SCOPED_TRACE(field->TID());
                            // FieldType is recorded by its number, so the expected set names types
                            // 0 to 3.
                            used.insert("type " + std::to_string(static_cast<int>(field->FieldType())));
                            if (!field->DataType().empty()) used.insert(field->DataType());
                            if (field->TextEdit()) used.insert("TEXT_EDIT");
                            if (field->MultiSelect() && !field->MultiSeparator().empty()) used.insert("MULTI_SEPARATOR");
                            if (!field->IsChoice()) continue;
                            // A FillChoice source lists TR rows, and other choices list ITEM
                            // entries. Each entry's first child must give text in the current
                            // language.
                            const char* entry = field->FieldType() == cls_FIELD::Type::FillChoice ? "TR" : "ITEM";
                            EXPECT_NE(vandrel::SelectFirst(field->DataSource(), "//BODY"), nullptr) << "no BODY";
                            for (xmlNodePtr e : vandrel::ChildElements(vandrel::SelectFirst(field->DataSource(), "//BODY"))) {
                                EXPECT_TRUE(vandrel::NameIs(e, entry));
                                EXPECT_FALSE(pub_LANG::LangText(vandrel::FirstChildElement(e)).empty());
                            }
                            if (field->HasParent()) {
                                used.insert("parent");
                                // DataSourceLimited takes a parent value and returns a document of
                                // its own, read here through get().
                                EXPECT_NE(vandrel::SelectFirst(field->DataSourceLimited("1").get(), "//BODY"), nullptr);
                            }
                            if (field->IsGrouped()) {
                                used.insert("grouped");
                                EXPECT_NE(vandrel::SelectFirst(field->GroupSource(), "//ITEM[@ITEM_CODE and @GROUP_CODE]"), nullptr);
                            }
                            if (field->IsMerged()) {
                                used.insert("merged");
                                EXPECT_NE(vandrel::SelectFirst(field->MergeSource(), "//ITEM[@CODE_OBJ and @MERGE_CODE]/PRINT_TEXT"), nullptr);
                            }
                            if (field->UseTRACode()) used.insert("PR_USE_TRA_CODE");
                        }
                    }
                    if (item->AutoNum()) used.insert("AUTO_NUM");
                }
            }
        }
    }
    EXPECT_EQ(used, (std::set<std::string>{"type 0", "type 1", "type 2", "type 3", "NUMERIC", "DATE", "TEXT_EDIT",
                                           "MULTI_SEPARATOR", "parent", "grouped", "merged", "PR_USE_TRA_CODE",
                                           "SHOW_DASH", "FIRST_LIT_BIG", "MERGE", "AUTO_NUM", "addition",
                                           "proposed text"}));
}

// For each case a new act is created, and its tracks item must have one row per track in use in
// the act's scope. The form comes from DU41A, and DateUpdate is the date given to CreateElement.
TEST_F(InstalledActs, ANewActListsTheTracksAndPeregonsOfItsObject) {
    Open("322905");
    const struct {
        const char* tid;
        bool du41a;
        const char* tracksItem;
        const char* scope;
    } cases[] = {
        {"322905", false, "T020100", "//PARK"},
        {"32290501", false, "T020100", "//PARK_SYSTEM[@CODE='1']/PARK"},
        {"3229050203", true, "T020000", "//PARK_SYSTEM[@CODE='2']/PARK[@CODE='3']"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tid);
        cls_TRA* act = Create(c.tid, c.du41a);
        ASSERT_NE(act, nullptr);
        EXPECT_EQ(act->DU41A(), c.du41a);
        EXPECT_EQ(act->DateUpdate(), "12.12.2026 10:00");
        ASSERT_TRUE(act->load_DOT());
        cls_ITEM* tracks = act->ITEMs()->Item(c.tracksItem);
        ASSERT_TRUE(tracks->LoadTableData());
        const cls_ROWs* rows = tracks->Rows();
        EXPECT_EQ(rows->Count(), ActiveTracks(xml->Source(), c.scope));
        ASSERT_GT(rows->Count(), 0);
        // The chosen track filled its row from the parks-and-tracks data.
        const cls_ROW* first = rows->Item(1);
        // The first row's first reference in column 2 is a TRACK CODE. Its TRACK supplies the
        // number, letter, operation and even and odd lengths expected in the row's cells.
        xmlNodePtr track = vandrel::SelectFirst(xml->Source(), "//TRACK[@CODE=" + first->Unit(2, 1)->Refs()->Item(1)->Code() + "]");
        EXPECT_EQ(first->Cell(1)->Text(false), "1");
        EXPECT_EQ(first->Cell(2)->Text(false), vandrel::AttrOr(track, "NUM") + vandrel::AttrOr(track, "LIT"));
        EXPECT_NE(first->Cell(3)->Text(false).find(" колія для " + vandrel::AttrOr(track, "OPERATION_TEXT")), std::string::npos)
            << first->Cell(3)->Text(false);
        // The lengths read even, then odd, joined by " / ".
        EXPECT_EQ(first->Cell(4)->Text(false), vandrel::AttrOr(track, "LENGTH_EVEN") + " / " + vandrel::AttrOr(track, "LENGTH_ODD"));
        EXPECT_EQ(first->Cell(6)->Text(false), "—");
    }
    // The station's own act lists the peregons with their number of main tracks.
    cls_TRA* act = acts->Item("T322905");
    ASSERT_TRUE(act->load_DOT());
    cls_ITEM* peregons = act->ITEMs()->Item("T010201");
    ASSERT_TRUE(peregons->LoadTableData());
    ASSERT_EQ(peregons->Rows()->Count(), 3);
    const cls_ROW* row = peregons->Rows()->Item(1);
    EXPECT_EQ(row->Cell(1)->Text(false), "Городище-Подільське - Березанка");
    EXPECT_EQ(row->Cell(2)->Text(false), "двоколійний");
    // In print the peregon carries its number of tracks.
    EXPECT_EQ(row->Cell(1)->Text(true), "Городище-Подільське - Березанка (двоколійний)");
    EXPECT_EQ(peregons->Rows()->Item(3)->Cell(1)->Text(true), "Городище-Подільське - Кам'яний Брід (одноколійний)");
    EXPECT_EQ(peregons->Rows()->Item(3)->Cell(4)->Text(false), "—");
    // The park act has no peregons.
    EXPECT_EQ(vandrel::Select(xml->Source(), "//TRA[@TID='3229050203']/ITEM[@CODE='010101']").size(), 0u);
}

// Cases with an empty parks key skip the parks check. The Create call in each case replaces the
// previous act with the same TID before anything is checked.
TEST_F(InstalledActs, ANewActProposesWhatTheStationHoldsAndARowWhereNoneCanBeAdded) {
    Open("322905");
    const struct {
        const char* tid;
        bool du41a;
        const char* parks;                      // the parks item, empty when the form has none
        std::vector<std::string> parkCodes;     // its rows' parks
        const char* areas;
        std::vector<std::string> areaCodes;     // its rows' shunting areas
        std::vector<const char*> oneRow;        // items whose rows cannot be added
    } cases[] = {
        {"322905", false, "T020200", {"5", "1", "2", "3", "4"}, "T030401", {"1", "2", "3"}, {"T000200", "T060100", "T060200"}},
        {"32290502", false, "T020200", {"3", "4"}, "T030401", {"2"}, {"T000200", "T060100", "T060200"}},
        {"3229050102", true, "", {}, "T030000", {"1"}, {"T000200", "T350100", "T350200"}},
    };
    for (const char* lang : kLanguages) {
        pub_LANG::SetCode(lang);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.tid) + " " + lang);
            cls_TRA* act = Create(c.tid, c.du41a);
            ASSERT_NE(act, nullptr);
            ASSERT_TRUE(act->load_DOT());
            // These items come with exactly one row from creation, even though rows cannot be
            // added to them.
            for (const char* id : c.oneRow) {
                cls_ITEM* item = act->ITEMs()->Item(id);
                ASSERT_TRUE(item && item->LoadTableData()) << id;
                EXPECT_EQ(item->Rows()->Count(), 1) << id;
                item->UnloadTableData();
            }
            // Collects the code of the first reference in one unit of each row, or "" when a row
            // has no reference. The park order 5, 1, 2, 3, 4 is the order the act proposes them
            // in.
            auto firstRefs = [&](const char* id, int column, int field) {
                std::vector<std::string> codes;
                cls_ITEM* item = act->ITEMs()->Item(id);
                EXPECT_TRUE(item && item->LoadTableData()) << id;
                if (!item || !item->Rows()) return codes;
                for (int r = 1; r <= item->Rows()->Count(); ++r) {
                    const cls_REFs* refs = item->Rows()->Item(r)->Unit(column, field)->Refs();
                    codes.push_back(refs->Count() > 0 ? refs->Item(1)->Code() : "");
                }
                return codes;
            };
            if (*c.parks) {
                EXPECT_EQ(firstRefs(c.parks, 2, 1), c.parkCodes);
                // Each park lists its tracks in use, which the cell names.
                const cls_ROW* row = act->ITEMs()->Item(c.parks)->Rows()->Item(1);
                // A park's row references one track for each track of that park in use, and the
                // cell text is not empty.
                EXPECT_EQ(row->Unit(3, 1)->Refs()->Count(),
                          ActiveTracks(xml->Source(), "//PARK[@CODE='" + c.parkCodes[0] + "']"));
                EXPECT_FALSE(row->Cell(3)->Text(false).empty());
                act->ITEMs()->Item(c.parks)->UnloadTableData();
            }
            EXPECT_EQ(firstRefs(c.areas, 2, 2), c.areaCodes);
            // An area comes with its groups in the act's parks.
            const cls_ROW* area = act->ITEMs()->Item(c.areas)->Rows()->Item(1);
            // An area's row references at least one group, and its cell names the area's number
            // after "№ ".
            EXPECT_GT(area->Unit(3, 1)->Refs()->Count(), 0);
            EXPECT_NE(area->Cell(2)->Text(false).find("№ " + c.areaCodes[0]), std::string::npos) << area->Cell(2)->Text(false);
            act->ITEMs()->Item(c.areas)->UnloadTableData();
        }
    }
}

// The fill helper writes one row of an endorsement item: an optional reference into unit (1,1),
// then the texts into columns 2 onward. ДУ-41а keeps the maker and inspector in 350100 and 350200,
// where ДУ-41 uses 060100 and 060200.
TEST_F(InstalledActs, EndorsementsComeFromTheActsOwnItems) {
    Open("322805");
    for (const bool du41a : {false, true}) {
        SCOPED_TRACE(du41a);
        cls_TRA* act = Create("322805", du41a);
        ASSERT_NE(act, nullptr);
        ASSERT_TRUE(act->load_DOT());
        auto fill = [&](const char* id, std::vector<std::string> texts, const char* ref) {
            cls_ITEM* item = act->ITEMs()->Item(id);
            ASSERT_NE(item, nullptr) << id;
            ASSERT_TRUE(item->LoadTableData());
            // The user cannot add rows here: the new act brings the one row.
            ASSERT_FALSE(item->AllowAdd());
            ASSERT_EQ(item->Rows()->Count(), 1) << id;
            cls_ROW* row = item->Rows()->Item(1);
            if (ref) row->Unit(1, 1)->Refs()->Add(ref);
            for (std::size_t c = 0; c < texts.size(); ++c) row->Unit(static_cast<int>(c) + 2, 1)->SetText(texts[c]);
            // The row is saved into the document before the act's getters are called, because they
            // read the items' stored data.
            item->Rows()->SaveData();
        };
        fill("T000200", {"125/Н", "01.03.2025", "Начальник регіональної філії"}, "1");
        fill(du41a ? "T350100" : "T060100", {"Начальник станції", "Коваленко О. П.", "15.02.2025"}, nullptr);
        fill(du41a ? "T350200" : "T060200", {"Ревізор з безпеки руху поїздів", "Мельник І. В.", "20.02.2025"}, nullptr);
        // The document type comes from reference "1", and its word follows the language: "наказом"
        // in UKR, "приказом" in RUS.
        EXPECT_EQ(act->ConfirmDocType(), "наказом");
        EXPECT_EQ(act->ConfirmDocNum(), "125/Н");
        EXPECT_EQ(act->ConfirmDocDate(), "01.03.2025");
        EXPECT_EQ(act->ConfirmPost(), "Начальник регіональної філії");
        EXPECT_EQ(act->MakePost(), "Начальник станції");
        EXPECT_EQ(act->MakeName(), "Коваленко О. П.");
        EXPECT_EQ(act->MakeDate(), "15.02.2025");
        EXPECT_EQ(act->InspectPost(), "Ревізор з безпеки руху поїздів");
        EXPECT_EQ(act->InspectName(), "Мельник І. В.");
        EXPECT_EQ(act->InspectDate(), "20.02.2025");
        pub_LANG::SetCode("RUS");
        EXPECT_EQ(act->ConfirmDocType(), "приказом");
        pub_LANG::SetCode("UKR");
    }
    // An act without the items reads empty texts.
    cls_TRA* empty = Create("32280500", false);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->MakeName(), "");
    EXPECT_EQ(empty->ConfirmDocType(), "");
}

TEST_F(InstalledActs, StoredNormsBecomeRowsOfTheSecuringItem) {
    Open("322805");
    // This transform lists one ITEM for each track with a stored norm, and its count must match
    // the TRACKs that have a CALC with a NORM. The first is track 5.
    auto list = pub_XML::Transform({}, "STATION_TRACK/STATION_TRACK_HAVE_CALC", {}, {}, xml->Source());
    const auto tracks = vandrel::Select(list.doc, "/BODY/ITEM");
    EXPECT_EQ(tracks.size(), vandrel::Select(xml->Source(), "//TRACK[CALCs/CALC/NORM]").size());
    ASSERT_FALSE(tracks.empty());
    EXPECT_EQ(pub_LANG::LangText(vandrel::FirstChildElement(tracks[0], "NAME")), "Колія № 5");

    for (const char* lang : kLanguages) {
        pub_LANG::SetCode(lang);
        for (const bool du41a : {false, true}) {
            cls_TRA* act = Create("322805", du41a);
            ASSERT_TRUE(act->load_DOT());
            cls_ITEM* item = act->ITEMs()->Item(du41a ? "T270000" : "T031000");
            ASSERT_TRUE(item->LoadTableData());
            // The conversion for track 5 gives four TR rows. Each one becomes a new row through
            // AddNew and LoadData.
            auto rows = pub_XML::Transform({}, std::string("STATION_TRACK/CONVERT_FROM_RNZ_TO_TRA_") + lang, "v_TRACK_CODE_REF",
                                           "5", xml->Source());
            const auto trs = vandrel::Select(rows.doc, "//TR");
            ASSERT_EQ(trs.size(), 4u);
            for (xmlNodePtr tr : trs) {
                cls_ROW* row = item->Rows()->AddNew();
                item->Rows()->LoadData(tr, row);
                // Units (1,2), (1,3) and (3,2) have their spacing normalised before the texts are
                // compared.
                for (const auto& [c, f] : {std::pair{1, 2}, {1, 3}, {3, 2}})
                    row->Unit(c, f)->SetText(pub_CONV::NormalizeSpacing(row->Unit(c, f)->Text()));
            }
            const cls_ROW* row = item->Rows()->Item(3);
            const bool ukr = std::string(lang) == "UKR";
            EXPECT_EQ(row->Cell(1)->Text(false), ukr ? "5\r\nвід г.с. 9 до уп. (ділянка 260 м, ухил 0,7 ‰)"
                                                     : "5\r\nот г.с. 9 до уп. (участок 260 м, уклон 0,7 ‰)");
            EXPECT_EQ(row->Cell(2)->Text(false), "74");
            EXPECT_EQ(row->Cell(3)->Text(false), ukr ? "1 з боку г.с. 9" : "1 со стороны г.с. 9");
            EXPECT_EQ(row->Cell(4)->Text(false), "Сигналіст");
            EXPECT_EQ(item->Rows()->Item(4)->Cell(3)->Text(false), ukr ? "1 з боку уп." : "1 со стороны уп.");
            // In print the track is named and merged with the other rows of its park.
            item->Columns()->Item(1)->LoadMergeSource();
            EXPECT_EQ(row->Unit(1, 1)->PrintText(), ukr ? "Колія № 5" : "Путь № 5");
            EXPECT_EQ(row->Unit(1, 1)->MergeCode(), 0);
        }
    }
}

TEST_F(InstalledActs, PrintGroupsAreTheFirstItemsOfEachStartPage) {
    vandrel::XmlDoc dot = pub_XML::LoadDot("DU41_UKR");
    // TRA_FOR_PRINT applied to the ДУ-41 Ukrainian template keeps the first item of each start
    // page, in template order.
    auto groups = pub_XML::TransformWith(dot.get(), pub_XML::LoadXsl("TRA/TRA_FOR_PRINT").get());
    std::vector<std::string> codes;
    for (xmlNodePtr item : vandrel::Select(groups.doc, "/BODY/ITEM")) codes.push_back(vandrel::AttrOr(item, "CODE"));
    EXPECT_EQ(codes, (std::vector<std::string>{"000100", "010000", "020000", "030000", "031000", "040000", "050000"}));
}

TEST_F(InstalledActs, TheLinkTransformListsTheFieldsThatReferToEachKindOfObject) {
    const struct {
        const char* form;
        const char* tag;
        std::vector<std::string> fields;  // item/column/field
    } cases[] = {
        {"DU41", "'PARK/TRACK'", {"020100/2/1", "020200/3/1", "030401/4/1", "031000/1/1"}},
        {"DU41", "'PARK'", {"020200/2/1"}},
        {"DU41", "'MREGION'", {"030401/2/2"}},
        {"DU41", "'MGROUP'", {"030401/3/1"}},
        {"DU41", "'PARK_SYSTEM'", {}},
        {"DU41a", "'PARK/TRACK'", {"020000/2/1", "030000/4/1", "270000/1/1"}},
    };
    for (const auto& c : cases) {
        vandrel::XmlDoc dot = pub_XML::LoadDot(std::string(c.form) + "_ukr");
        // v_TAG is passed as a quoted string. The result lists each field that refers to that kind
        // of object as item/column/field codes, and none for PARK_SYSTEM.
        auto links = pub_XML::TransformWith(dot.get(), pub_XML::LoadXsl("EDITOR/pub_LINK_TAG", "v_TAG", c.tag).get());
        std::vector<std::string> fields;
        for (xmlNodePtr item : vandrel::Select(links.doc, "//ITEM"))
            fields.push_back(vandrel::AttrOr(item, "ITEM_CODE_REF") + "/" + vandrel::AttrOr(item, "COLUMN_CODE_REF") + "/" +
                             vandrel::AttrOr(item, "FIELD_CODE_REF"));
        EXPECT_EQ(fields, c.fields) << c.form << " " << c.tag;
    }
}

TEST_F(InstalledActs, TheHeadingsPageHoldsItsPlaceholders) {
    const std::string page = vtest::ReadFile(install->Path("Dot/tra_THEAD.htm"));
    // The heading page must hold the $THEAD$ and $NUM$ placeholders and the element with id "tbl".
    for (const char* part : {"$THEAD$", "$NUM$", "id=\"tbl\""}) EXPECT_NE(page.find(part), std::string::npos) << part;
}

// This reads the sample station's stored act, not a new one. Its area item has two rows.
TEST_F(InstalledActs, TheDistrictStationsShuntingAreasReadAsAnEngineerWroteThem) {
    Open("322905");
    cls_TRA* act = acts->Item("T322905");
    ASSERT_NE(act, nullptr);
    ASSERT_TRUE(act->load_DOT());
    cls_ITEM* item = act->ITEMs()->Item("T030401");
    ASSERT_TRUE(item->LoadTableData());
    ASSERT_EQ(item->Rows()->Count(), 2);
    const cls_ROW* first = item->Rows()->Item(1);
    EXPECT_EQ(first->Cell(2)->Text(false), "район № 1");
    EXPECT_EQ(first->Cell(3)->Text(false),
              "Парк А: колії 2, 4, 6, з парного боку\r\nСортувальний парк: всі колії, з боку сортувальної гірки");
    // Tracks grouped by park, in the order of the parks, whatever the order of choosing.
    EXPECT_EQ(first->Cell(4)->Text(false), "колія № 61; колії №№ 20, 21, 22 (Сортувальний парк)");
    EXPECT_EQ(first->Cell(5)->Text(false), "1 лок.");
    // Unit locks differ by row: the first row locks unit (5,2), and the second locks unit (5,1)
    // but not (5,2).
    EXPECT_TRUE(first->Unit(5, 2)->Locked());
    const cls_ROW* second = item->Rows()->Item(2);
    EXPECT_EQ(second->Cell(5)->Text(false), "Маневри виконуються поїзними локомотивами");
    EXPECT_TRUE(second->Unit(5, 1)->Locked());
    EXPECT_FALSE(second->Unit(5, 2)->Locked());
    // The groups a row may choose are those of its area.
    const cls_FIELD* groups = item->Columns()->Item(3)->Fields()->Item(1);
    // Limiting the groups source by area gives 1 group for area 3 and 2 groups for area 1.
    EXPECT_EQ(vandrel::Select(groups->DataSourceLimited("3").get(), "//BODY/ITEM").size(), 1u);
    EXPECT_EQ(vandrel::Select(groups->DataSourceLimited("1").get(), "//BODY/ITEM").size(), 2u);
    pub_LANG::SetCode("RUS");
    // After the switch to RUS, the words for tracks follow the language, while the park's stored
    // name stays the same.
    EXPECT_EQ(first->Cell(4)->Text(false), "путь № 61; пути №№ 20, 21, 22 (Сортувальний парк)");
}
