// A scratch installation with a small station, small act templates and the
// dictionaries and transforms they name, each showing one mechanism of the
// act model.
#pragma once

#include "TestSupport.h"
#include "cls_TRA.h"
#include "cls_XML.h"

#include <gtest/gtest.h>

#include <memory>

namespace awtest {

// The station 123456 "Вузлова": park systems 0, 1 and 2, parks 1, 2 (in
// system 1), 3 (in system 0) and the park 0; acts 123456 (ДУ-41), 12345601
// (ДУ-41а) and 1234560102 (ДУ-41, the park 2).
class ActTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reloads the station from its file and remakes the act list.
    void Reload();
    actwriter::cls_TRA& Act(const std::string& tid);

    std::unique_ptr<vtest::ScratchInstall> install;
    std::unique_ptr<cls_XML> xml;
    std::unique_ptr<actwriter::cls_TRAs> acts;
};

// The table item 020100 of the fixture template: its columns, by number.
enum Column {
    kNumber = 1,    // auto number, then a typed text
    kBrackets = 2,  // three texts, each "(" ... ")"
    kDash = 3,      // SHOW_DASH and FIRST_LIT_BIG
    kNumeric = 4,   // a NUMERIC input
    kMulti = 5,     // multiple choice from dic_TEST_CHOICE, ", " between
    kGrouped = 6,   // the same, grouped by dic_TEST_GROUP
    kFill = 7,      // a choice that fills the row from dic_TEST_FILL
    kExclusive = 8, // two fields of one exclusion group
    kTraCode = 9,   // a choice whose transform gets the act's TID
    kMerged = 10,   // a merged choice
};

}  // namespace awtest
