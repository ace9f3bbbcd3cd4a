// The analysis of an act's filling: the installed catalogues and transforms
// run from the main window on the sample district station, as it is and
// with the faults the checks look for.
#include "Text.h"
#include "UiFixture.h"
#include "cls_TRA.h"
#include "frm_MAIN.h"
#include "frm_TEST.h"
#include "pub_CONV.h"

#include <QRegularExpression>
#include <QTreeWidget>

#include <regex>

using actwriter::cls_TRAs;
using actwriter::frm_MAIN;

namespace {

struct Findings {
    QStringList keys;      // the keys of the finding nodes, in tree order
    QStringList texts;
    QString all, critical, notCritical;
    QString caption;
};

class ActwriterAnalysis : public awtest::UiTest {
protected:
    Findings Analyse(const std::string& actId) {
        Findings found;
        frm_MAIN w(*session);
        w.Start();
        w.ActTree()->setCurrentItem(w.ActNode(vandrel::Q(actId)));
        OnModal([&](QDialog& d) {
            auto& test = dynamic_cast<vandrel::frm_TEST&>(d);
            found.caption = test.windowTitle();
            for (QTreeWidgetItemIterator it(test.Tree()); *it; ++it) {
                const QString key = (*it)->data(0, Qt::UserRole).toString();
                if (key.size() == 10) {  // E + code + three digits
                    found.keys << key;
                    found.texts << (*it)->text(0);
                }
            }
            found.all = test.Status()->PanelText(2);
            found.critical = test.Status()->PanelText(5);
            found.notCritical = test.Status()->PanelText(8);
            return 0;
        });
        w.Analyse();
        return found;
    }
};

}  // namespace

TEST_F(ActwriterAnalysis, TheSampleActsAreFilledWithoutFaults) {
    for (const char* code : {"322905", "322805", "452108"}) {
        SampleStation(code);
        Open(code);
        for (int i = 1; i <= session->Acts().Count(); ++i) {
            const std::string act = session->Acts().Item(i)->ID();
            const Findings found = Analyse(act);
            EXPECT_EQ(found.keys, (QStringList{"E010100000", "E010200000", "E010300000"})) << act;
            EXPECT_EQ(found.all, "0") << act;
            EXPECT_TRUE(found.caption.endsWith("(форма ДУ-41)")) << found.caption.toStdString();
        }
        session.reset();
    }
}

TEST_F(ActwriterAnalysis, EachCheckFindsItsFault) {
    SampleStation("322905");
    std::string xml = File("322905");
    // In the station's act: no signature of the maker, an approval without
    // its date, a norm that no calculation of track 4 gives; and track 32 gone.
    const auto at = xml.find("<TRA TID=\"322905\"");
    std::string act = xml.substr(at, xml.find("</TRA>", at) - at);
    const std::string original = act;
    vandrel::ReplaceAll(act, "<FIELD TEXT=\"14.04.2025\"/>", "<FIELD TEXT=\"\"/>");
    const auto maker = act.find("<ITEM CODE=\"060100\"");
    act.erase(maker, act.find("</ITEM>", maker) - maker);
    act.insert(maker, "<ITEM CODE=\"060100\">");
    const auto norms = act.find("<ITEM CODE=\"031000\"");
    const auto forty = act.find("<FIELD TEXT=\"40\"/>", norms);
    act.replace(forty, 18, "<FIELD TEXT=\"41\"/>");
    xml.replace(at, original.size(), act);
    xml = std::regex_replace(xml, std::regex("<TRACK CODE=\"32\" [^]*?</TRACK>"), "");
    Station("322905", xml);
    Open("322905");

    const Findings found = Analyse("T322905");
    EXPECT_EQ(found.keys, (QStringList{"E010101000", "E010201000", "E010201001", "E010201002", "E010201003",
                                       "E010202000", "E010301000"}));
    ASSERT_EQ(found.texts.size(), 7);
    EXPECT_EQ(found.texts[0], "[010101] - Не заповнено таблицю обов'язкового пункту: 6.1 «ТРА склав»");
    EXPECT_TRUE(found.texts[1].endsWith("2.1 «Станційні колії, їх призначення та місткість», рядок 8, код колії 32"))
        << found.texts[1].toStdString();
    EXPECT_TRUE(found.texts[5].endsWith("рядок 3, колія № 4")) << found.texts[5].toStdString();
    EXPECT_TRUE(found.texts[6].endsWith("«Затвердження ТРА», рядок 1")) << found.texts[6].toStdString();
    EXPECT_EQ(found.all, "7");
    EXPECT_EQ(found.critical, "6");
    EXPECT_EQ(found.notCritical, "1");
    // The other act of the station is untouched but still names the gone track.
    const Findings other = Analyse("T32290501");
    EXPECT_TRUE(other.keys.contains("E010201000"));
    EXPECT_FALSE(other.keys.contains("E010101000"));
}

TEST_F(ActwriterAnalysis, ANewActMissesOnlyTheNormsTheImportBrings) {
    SampleStation("322905");
    Open("322905");
    auto element = cls_TRAs::CreateElement(session->Document().Source(), "3229050203", true, pub_CONV::DateStamp());
    ASSERT_TRUE(element);
    ASSERT_NE(session->Acts().AddNew(xmlDocGetRootElement(element.get())), nullptr);
    const Findings found = Analyse("T3229050203");
    EXPECT_TRUE(found.caption.endsWith("(форма ДУ-41а)"));
    // Approval, signatures and tracks come with the act; the securing norms
    // are the one required table left, and the table window imports them.
    EXPECT_EQ(found.critical, "1") << found.texts.join("\n").toStdString();
    EXPECT_EQ(found.all, "1");
    const QStringList tables = found.texts.filter("[010101]");
    ASSERT_EQ(tables.size(), 1);
    EXPECT_TRUE(tables[0].contains("27 «Норми закріплення")) << tables[0].toStdString();
}
