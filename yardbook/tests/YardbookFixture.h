// A scratch installation folder made the current directory, the editor's
// application object on it, and the messages it shows, recorded.
//
// Suites that check messages run twice: once without a language file, where
// every message must be its exact built-in text, and once with the installed
// Lang/Yardbook.xml, where it must be the language file's text for the same
// number, filled with the same values.
#pragma once

#include "CYardbookApp.h"
#include "CYardbookDoc.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ybtest {

// One message a step should have shown.
struct Shown {
    int number;
    yardbook::BuiltIn kind;
    std::string builtIn;  // with the values already in it
    std::string p1 = {};
    std::string p2 = {};
};

class YardbookFixture : public ::testing::Test {
protected:
    // Copies Dic, Xsl and Dot of the installation; with the language, also
    // vandrel.ini and Lang, and loads them as the program does.
    void Start(bool withLanguage);
    void TearDown() override;

    std::string Path(const std::string& relative) const { return install->Path(relative); }
    // A station document in its on-disk form, windows-1251.
    void WriteStation(const std::string& code6, const std::string& stationBody,
                      const std::string& headAttrs = "pr_locked=\"0\"");
    std::string ReadUtf8(const std::string& relative) const;
    // Small act templates of the two forms in the installed format:
    //   ДУ-41, item 020301: column 1 the row number; column 2 field 1 parks,
    //   field 2 tracks; column 3 fields that must never count as links (a park
    //   typed as text, a park type from a dictionary, a typed value) and, as
    //   field 4, groups of shunting areas;
    //   ДУ-41а, item 030100: column 1 field 1 parks.
    void WriteActTemplates();
    // Opens station `code` and forgets the messages the opening showed.
    std::unique_ptr<yardbook::CYardbookDoc> Open(int code);

    // The messages shown since the last call are exactly these.
    void ExpectShown(const std::vector<Shown>& expected);
    void Forget() { recorder->messages.clear(); }

    bool withLanguage = false;
    std::unique_ptr<vtest::ScratchInstall> install;
    std::unique_ptr<vtest::MessageRecorder> recorder;
    std::unique_ptr<yardbook::CYardbookApp> app;
    // The station open in a test; it goes before the application it uses.
    std::unique_ptr<yardbook::CYardbookDoc> doc;
    QString previousFolder;
};

// The text, title and style that message `n` must show with the language
// file of the installation, read from the file itself; found = false when the
// file has no text for it.
pub_LANG::Message FromInstalledLanguage(int n, const std::string& p1, const std::string& p2);

class MessagesTest : public YardbookFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override { Start(GetParam()); }
};

std::string LangName(const ::testing::TestParamInfo<bool>& info);

// Station bodies used by several suites.
std::string Track(int code, const std::string& num, const std::string& lit = "", const std::string& extra = "");

}  // namespace ybtest
