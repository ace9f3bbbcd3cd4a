// The labels of the printed drawings: the names and ordinates of the profile
// drawing, the axles and distances of the chart. Read back from the filled
// document, no two label boxes of a drawing intersect and no label lies on
// the line of the profile, for the sample tracks and for dense profiles.
#include "LabelLayout.h"
#include "Number.h"
#include "ShoecalcDocuments.h"
#include "TestTrack.h"
#include "WordTemplate.h"
#include "pub_LANG.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using shoecalc::cls_CALC;
using shoecalc::cls_MARK;
using shoecalc::cls_PART;
using shoecalc::cls_TRACK;

namespace fs = std::filesystem;
using shoecalc::LabelBox;
using shoecalc::LinePoint;

namespace {

double StylePoints(xmlNodePtr shape, const std::string& key) {
    const std::string style = ";" + vandrel::AttrOr(shape, "style");
    const auto at = style.find(";" + key + ":");
    if (at == std::string::npos) return 0.0;
    std::string v = style.substr(at + key.size() + 2);
    v = v.substr(0, v.find(';'));
    if (v.size() > 2 && v.compare(v.size() - 2, 2, "pt") == 0) v.resize(v.size() - 2);
    return vandrel::number::ParseDouble(v).value_or(0.0);
}

LinePoint PointOf(const std::string& text) {  // "12.5pt,30.0pt"
    const auto comma = text.find(',');
    auto value = [](std::string v) {
        if (v.size() > 2 && v.compare(v.size() - 2, 2, "pt") == 0) v.resize(v.size() - 2);
        return vandrel::number::ParseDouble(v).value_or(0.0);
    };
    return {value(text.substr(0, comma)), value(text.substr(comma + 1))};
}

bool IsVml(xmlNodePtr n, const char* name) {
    return n->type == XML_ELEMENT_NODE && n->ns && std::string(reinterpret_cast<const char*>(n->ns->href)) == vandrel::kVmlNs &&
           vandrel::NameIs(n, name);
}

void Collect(xmlNodePtr node, const char* name, std::vector<xmlNodePtr>& out) {
    for (xmlNodePtr n = node->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (IsVml(n, name)) out.push_back(n);
        Collect(n, name, out);
    }
}

// One row of a drawing: its text boxes and its profile line, across its
// cells (every cell's shapes are placed from the cell's left edge).
struct DrawingRow {
    std::vector<std::pair<std::string, LabelBox>> labels;
    std::vector<LinePoint> profile;
};

DrawingRow ReadRow(xmlNodePtr row) {
    DrawingRow out;
    double left = 0.0;
    for (xmlNodePtr cell : vandrel::WordChildren(row, "tc")) {
        std::vector<xmlNodePtr> shapes, lines;
        Collect(cell, "shape", shapes);
        Collect(cell, "line", lines);
        for (xmlNodePtr s : shapes) {
            const std::string text = vandrel::NodeText(s);
            if (text.empty() || text == " ") continue;
            out.labels.push_back({text, LabelBox{left + StylePoints(s, "margin-left"), StylePoints(s, "margin-top"),
                                                 StylePoints(s, "width"), StylePoints(s, "height")}});
        }
        for (xmlNodePtr l : lines) {
            if (vandrel::AttrOr(l, "id") != "LINE_PROFILE") continue;
            // Flipped: the left end carries the height the "to" point holds.
            const LinePoint from = PointOf(vandrel::AttrOr(l, "from")), to = PointOf(vandrel::AttrOr(l, "to"));
            if (out.profile.empty()) out.profile.push_back({left + from.x, to.y});
            out.profile.push_back({left + to.x, from.y});
        }
        left += vandrel::number::ParseDouble(vandrel::WordAttr(vandrel::FirstWord(cell, "tcW"), "w")).value_or(0.0) / 20.0;
    }
    return out;
}

// Every drawing row of the document: no label over another, none on the
// profile line, and each label as wide as its text needs.
int CheckDrawing(const vandrel::WordTemplate& doc, const std::string& what) {
    SCOPED_TRACE(what);
    int labels = 0;
    for (xmlNodePtr row : vandrel::Select(doc.Source(), "//*[local-name()='tr']")) {
        const DrawingRow r = ReadRow(row);
        labels += static_cast<int>(r.labels.size());
        for (std::size_t i = 0; i < r.labels.size(); ++i) {
            const auto& [text, box] = r.labels[i];
            EXPECT_GE(box.width + 0.05, shoecalc::SerifTextWidth(text, 6.0)) << text;
            if (!r.profile.empty()) {
                EXPECT_FALSE(shoecalc::Crosses(box, r.profile)) << "\"" << text << "\" lies on the profile line";
            }
            for (std::size_t j = i + 1; j < r.labels.size(); ++j)
                EXPECT_FALSE(shoecalc::Overlaps(box, r.labels[j].second))
                    << "\"" << text << "\" over \"" << r.labels[j].first << "\"";
        }
    }
    return labels;
}

struct Station {
    vtest::ScratchInstall install{"Shoecalc"};
    Station() {
        for (const char* what : {"Dic", "Xsl", "Dot", "Lang", "Data", "vandrel.ini"}) install.CopyInstalled(what);
        pub_LANG::LoadLanguageFrom(install.Path("Lang/Shoecalc.xml"), "UKR");
    }
};

// The profile drawing and the chart of the stretch from mark `from` to mark
// `to` of the track, with wagons of 14 m and the locomotive given. With
// `everyName`, the name of every mark of the stretch must be printed.
int CheckReports(const cls_TRACK& track, int from, int to, float loco, int profile, bool everyName = false) {
    int labels = 0;
    const int direction = from < to ? 1 : 2;
    cls_PART part;
    if (!part.Load(track.Marks, track.Areas, from, to, direction, 14.0f, loco)) return 0;
    shoecalc::DocumentSource src;
    src.track = &track;
    src.part = &part;
    src.profile = profile;
    const std::string what = track.NameFull() + " from " + std::to_string(from) + " to " + std::to_string(to);
    {
        vandrel::WordTemplate t;
        EXPECT_EQ(t.Load(shoecalc::TemplatePath(1)), vandrel::DotLoad::Loaded);
        EXPECT_TRUE(shoecalc::FillDocument(t, 1, src));
        labels += CheckDrawing(t, what + ", profile");
        if (everyName) {
            std::string drawn;
            for (xmlNodePtr shape : vandrel::Select(t.Source(), "//*[local-name()='shape']")) drawn += vandrel::NodeText(shape) + "|";
            for (const cls_MARK& m : part.Marks.Items())
                EXPECT_NE(drawn.find(m.NameShort() + " ("), std::string::npos) << what << ": " << m.NameShort();
        }
    }
    cls_CALC record = sctest::Run(part, profile, 1, shoecalc::Method::Graphical);
    src.record = &record;
    vandrel::WordTemplate t;
    EXPECT_EQ(t.Load(shoecalc::TemplatePath(5)), vandrel::DotLoad::Loaded);
    EXPECT_TRUE(shoecalc::FillDocument(t, 5, src));
    labels += CheckDrawing(t, what + ", chart");
    return labels;
}

}  // namespace

TEST(DrawingLabels, TheSampleTracksPrintNoLabelOverAnotherOrOnTheLine) {
    Station s;
    int labels = 0;
    for (const auto& entry : fs::directory_iterator(s.install.Path("Data"))) {
        const std::string code = entry.path().filename().string().substr(0, 6);
        cls_XML doc;
        ASSERT_TRUE(doc.Load(code));
        for (xmlNodePtr x : vandrel::Select(doc.Source(), "//PARK/TRACK")) {
            cls_TRACK track;
            ASSERT_TRUE(track.Load(doc, x));
            if (!track.ProfileReady()) continue;
            const int last = track.NumMarks();
            for (const auto& [from, to, loco] : {std::tuple{1, last, 0.0f}, std::tuple{last, 1, 21.0f}}) {
                cls_PART part;
                if (!part.Load(track.Marks, track.Areas, from, to, from < to ? 1 : 2, 14.0f, loco)) continue;
                labels += CheckReports(track, from, to, loco, part.ProfileType(), true);
            }
        }
    }
    EXPECT_GT(labels, 500);
}

TEST(DrawingLabels, DenseProfilesPrintNoLabelOverAnotherOrOnTheLine) {
    struct Case {
        const char* name;
        std::vector<sctest::MarkRow> marks;
        std::vector<sctest::AreaRow> areas;
    };
    std::vector<Case> cases;
    {
        // Twenty areas of 10 to 105 m rising and falling, a mark at every
        // joint and pairs of marks 5 m apart.
        Case c{"20 areas", {}, {}};
        float at = 0.0f;
        for (int i = 0; i < 20; ++i) {
            const float length = 10.0f + static_cast<float>((i * 37) % 96);
            c.marks.push_back({"стр. " + std::to_string(i + 1), at});
            if (length > 10.0f) c.marks.push_back({"г.с. " + std::to_string(50 + i), at + 5.0f});
            c.areas.push_back({length, (i % 2 ? -1.0f : 1.0f) * static_cast<float>(1 + i % 4)});
            at += length;
        }
        c.marks.push_back({"у. кін", at});
        cases.push_back(std::move(c));
    }
    {
        // 255 areas of 4 to 12 m, a mark at every fifth joint.
        Case c{"255 areas", {}, {}};
        float at = 0.0f;
        for (int i = 0; i < 255; ++i) {
            const float length = 4.0f + static_cast<float>(i % 9);
            if (i % 5 == 0) c.marks.push_back({"св. Н" + std::to_string(i), at});
            c.areas.push_back({length, static_cast<float>((i * 7) % 11) - 5.0f});
            at += length;
        }
        c.marks.push_back({"у. кін", at});
        cases.push_back(std::move(c));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sctest::StationInstall station("<TRACK CODE=\"1\" NUM=\"7\">" + sctest::ProfileXml(c.marks, c.areas) +
                                       "<CALCs/></TRACK>");
        station.Install().CopyInstalled("Dot");
        station.Install().CopyInstalled("Lang/Shoecalc.xml");
        pub_LANG::LoadLanguageFrom(station.Install().Path("Lang/Shoecalc.xml"), "UKR");
        cls_XML doc;
        cls_TRACK track;
        ASSERT_TRUE(station.Open(doc, track));
        ASSERT_EQ(track.NumAreas(), static_cast<int>(c.areas.size()));
        EXPECT_GT(CheckReports(track, 1, track.NumMarks(), 0.0f, 3), 20);
        EXPECT_GT(CheckReports(track, track.NumMarks(), 1, 0.0f, 3), 20);
    }
}

TEST(DrawingLabels, ALabelTakesTheFirstFreeRowAndIsLeftOutWithoutOne) {
    using shoecalc::LabelAnchor;
    // Rows 0, 10 and 20 of a strip 100 wide; a line through row 1 between
    // x 40 and 60.
    shoecalc::LabelStrip strip;
    strip.step = 10;
    strip.rows = 3;
    strip.right = 100;
    const std::vector<std::vector<LinePoint>> line = {{{40, 15}, {60, 15}}};
    struct Row {
        shoecalc::LabelRequest label;
        std::optional<double> top;  // nothing: left out
        double left;
    };
    const std::vector<Row> rows = {
        {{10, 30, 8, LabelAnchor::Start}, 0, 10},          // a free row 0: 10..40
        {{15, 20, 8, LabelAnchor::Start}, 10, 15},         // row 0 taken
        {{45, 20, 8, LabelAnchor::Centre}, 20, 35},        // row 0 taken, row 1 on the line
        {{95, 20, 8, LabelAnchor::Start}, 0, 80},          // kept inside the strip
        {{40, 10, 8, LabelAnchor::End}, std::nullopt, 0},  // every row taken
    };
    std::vector<LabelBox> taken;
    std::vector<shoecalc::LabelRequest> labels;
    for (const Row& r : rows) labels.push_back(r.label);
    const auto boxes = shoecalc::PlaceLabels(labels, strip, taken, line);
    ASSERT_EQ(boxes.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(boxes[i].has_value(), rows[i].top.has_value());
        if (!boxes[i]) continue;
        EXPECT_DOUBLE_EQ(boxes[i]->top, *rows[i].top);
        EXPECT_DOUBLE_EQ(boxes[i]->left, rows[i].left);
    }
    EXPECT_EQ(taken.size(), 4u);

    // Hung on lines down to y 40: a name is not put across the line of a
    // name placed before it, and its own line never runs through another.
    shoecalc::LabelStrip hanging = strip;
    hanging.leaderTo = 40.0;
    std::vector<LabelBox> none;
    const auto hung = shoecalc::PlaceLabels({{10, 30, 8, LabelAnchor::Start}, {20, 30, 8, LabelAnchor::Start},
                                             {45, 10, 8, LabelAnchor::Start}, {15, 10, 8, LabelAnchor::Start}},
                                            hanging, none);
    ASSERT_EQ(hung.size(), 4u);
    ASSERT_TRUE(hung[0] && hung[1] && hung[2]);
    EXPECT_DOUBLE_EQ(hung[0]->top, 0);
    EXPECT_DOUBLE_EQ(hung[1]->top, 10) << "row 0 is taken";
    EXPECT_DOUBLE_EQ(hung[2]->top, 20) << "from rows 0 and 1 its line would run through the name at 20";
    // Rows 0 and 1 are taken; row 2 lies on the line of the name at 20.
    EXPECT_FALSE(hung[3].has_value());
}
