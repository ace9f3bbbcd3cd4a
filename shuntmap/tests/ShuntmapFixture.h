// A scratch installation made the current directory, the editor's application
// object on it, a small station and the messages shown, recorded.
#pragma once

#include "CShuntmapDoc.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <string>

namespace smtest {

// Park 1 "Парк А" (tracks 11 №1, 12 №3, 13 №5) and park 2 "Сортувальний
// парк" (track 21 №20) in one park system, and the given MANEVRY (or none).
std::string StationBody(const std::string& manevry);

class ShuntmapFixture : public ::testing::Test {
protected:
    // Copies vandrel.ini, Lang, Dic, Xsl and Dot of the installation.
    void SetUp() override;
    void TearDown() override;

    std::string Path(const std::string& relative) const { return install->Path(relative); }
    // Data/<code>_TRA.xml in its on-disk form, windows-1251.
    void WriteStation(const std::string& code, const std::string& body, const std::string& lock = "0");
    // Writes the station and opens it; the messages of the opening are forgotten.
    void Open(const std::string& manevry, const std::string& code = "123456");
    std::string FileText(const std::string& code = "123456") const;
    // Attributes of the elements of `xpath` in the file on disk, "NAME=value" joined by blanks.
    std::string OnDisk(const std::string& xpath, const std::string& code = "123456") const;

    std::unique_ptr<vtest::ScratchInstall> install;
    std::unique_ptr<vtest::MessageRecorder> recorder;
    std::unique_ptr<shuntmap::CShuntmapApp> app;
    std::unique_ptr<shuntmap::CShuntmapDoc> doc;
    QString previousFolder;
};

}  // namespace smtest
