// The tool `tra`, run as a process on a scratch installation: every act of
// the sample stations, as text and as JSON, and the refusals.
#include "TestSupport.h"
#include "Xml.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>

namespace {

class TraTool : public ::testing::Test {
protected:
    TraTool() : install("Actwriter") {
        for (const char* what : {"Dic", "Dot", "Xsl", "Data", "vandrel.ini"}) install.CopyInstalled(what);
    }
    vtest::ToolRun Tra(const QStringList& args) {
        return vtest::RunTool(TRA_EXE, QStringList{"--install", QString::fromStdString(install.Base())} + args);
    }
    vtest::ScratchInstall install;
};

}  // namespace

TEST_F(TraTool, PrintsEveryActOfTheSampleStations) {
    for (const auto& e : std::filesystem::directory_iterator(vtest::InstallationDir() + "/Data")) {
        const std::string code = e.path().filename().string().substr(0, 6);
        SCOPED_TRACE(code);
        vandrel::XmlDoc station = vandrel::ParseXmlFile(e.path().string(), {});
        const auto tras = vandrel::Select(station.get(), "//TRA_SECTION/TRA");
        ASSERT_FALSE(tras.empty());

        const vtest::ToolRun text = Tra({QString::fromStdString(code)});
        ASSERT_EQ(text.exitCode, 0) << text.err;
        for (xmlNodePtr tra : tras)
            EXPECT_NE(text.out.find("T" + vandrel::AttrOr(tra, "TID") + "\tТРА - "), std::string::npos);
        // Each stored table row is one line of tab-separated cells.
        EXPECT_NE(text.out.find("\t1\t"), std::string::npos);
        EXPECT_NE(text.out.find("031000\t3.10 Норми закріплення"), std::string::npos);

        const vtest::ToolRun json = Tra({"--json", "--lang", "rus", QString::fromStdString(code)});
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const QJsonArray acts = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).array();
        ASSERT_EQ(acts.size(), static_cast<int>(tras.size()));
        for (const auto& act : acts) {
            EXPECT_TRUE(act.toObject()["templateFound"].toBool());
            const QJsonArray items = act.toObject()["items"].toArray();
            ASSERT_GT(items.size(), 20);
            EXPECT_EQ(items[0].toObject()["name"].toString(), QString::fromUtf8("Титульная часть"));
        }
    }
}

TEST_F(TraTool, OneActOrARefusal) {
    const vtest::ToolRun one = Tra({"--act", "32290501", "--json", "322905"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const QJsonArray acts = QJsonDocument::fromJson(QByteArray::fromStdString(one.out)).array();
    ASSERT_EQ(acts.size(), 1);
    EXPECT_EQ(acts[0].toObject()["nameFull"].toString(), QString::fromUtf8("ТРА - Городище-Подільське Парна система (форма ДУ-41)"));
    // The "tid" that --json gives, and the "id" beside it, name the act for --act.
    EXPECT_EQ(acts[0].toObject()["tid"].toString(), "32290501");
    for (const QString& name : {acts[0].toObject()["tid"].toString(), acts[0].toObject()["id"].toString()}) {
        const vtest::ToolRun again = Tra({"--act", name, "--json", "322905"});
        const QJsonArray found = QJsonDocument::fromJson(QByteArray::fromStdString(again.out)).array();
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        EXPECT_EQ(found[0].toObject()["id"].toString(), "T32290501");
    }

    EXPECT_EQ(Tra({"--act", "99999999", "322905"}).exitCode, 1);
    EXPECT_EQ(Tra({"999999"}).exitCode, 1);       // no such station
    EXPECT_EQ(Tra({"12a"}).exitCode, 2);          // not a code
    EXPECT_EQ(Tra({}).exitCode, 2);
    // A missing template is told, and the other acts still print.
    std::filesystem::remove(install.Path("Dot/dot_DU41_UKR.xml"));
    const vtest::ToolRun missing = Tra({"--lang", "UKR", "322905"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("322905"), std::string::npos);
}
