// A scratch installation for Actwriter's windows: the installed language
// file, dictionaries, templates and transforms, a station document written
// by the test, the session that opens it, and a runner that answers the
// modal windows the test expects.
#pragma once

#include "ActwriterSession.h"
#include "ModalRun.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

namespace awtest {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Data/<code>_TRA.xml (UTF-8 text, written in windows-1251).
    void Station(const std::string& code, const std::string& xml);
    // Copies a sample station of the installation.
    void SampleStation(const std::string& code);
    actwriter::Session& Open(const std::string& code);
    std::string File(const std::string& code) const;
    // A document viewer that appends the path it was given to the file
    // "viewed" of the installation and ends at once; ViewerSettled waits
    // until the viewer started last has ended.
    void RecordingViewer();
    void ViewerSettled();

    // The modal windows opened from now on go to `driver` (which returns the
    // window's result) instead of waiting for a user.
    void OnModal(std::function<int(QDialog&)> driver);

    std::unique_ptr<vtest::ScratchInstall> install;
    std::unique_ptr<vtest::MessageRecorder> messages;
    std::unique_ptr<actwriter::Session> session;
};

// A station document with the header codes given and `body` inside STATION.
std::string StationWith(const std::string& code, int type, int character, int stationClass, const std::string& body);

}  // namespace awtest
