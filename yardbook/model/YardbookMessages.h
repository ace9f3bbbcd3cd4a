// What the parks-and-tracks editor's data layer tells the user, by id. The
// data layer reports a Notice (an id and its values) through the
// application; the window layer shows it: message `number` of
// Lang/Yardbook.xml with the values as %1 and %2, or, where the language file
// has no text for it, the built-in text of this table filled with the same
// values, in the title and box style of its kind. All the built-in texts
// live in YardbookMessages.cpp, one entry per id.
#pragma once

#include "CEditorApp.h"

#include <functional>
#include <string>

namespace yardbook {

using editor_link::BuiltIn;

// Each id with the number of its message in the language file.
enum class Msg {
    FileMissing,              // 2: a file the data layer reads is missing (%1 the path)
    SaveNoFileName,           // 5: the station (%1) has no file name to save to
    SaveFailed,               // 6: the station (%1) could not be saved
    TagNotCreated,            // 7: tag %1 could not be made
    TagMissing,               // 8: tag %1 is not in the station document
    TagNotAdded,              // 9: tag %1 could not be added
    AttributeNotCreated,      // 10: attribute %1 of tag %2 could not be made
    ConventionalSystemMissing,  // 11
    ParkCodeTaken,            // 12: park code %1 exists in the park system
    ChangeNotSaved,           // 15
    EditedObjectMissing,      // 16: the park or park system being saved is gone
    TrackToSaveMissing,       // 16: the track being saved is gone
    MoveUpFailed,             // 17
    MoveDownFailed,           // 18
    ConfirmDeleteParkSystem,  // 19: Yes/No, %1 the name
    ConfirmDeletePark,        // 20: Yes/No, %1 the name
    ParkNotEditable,          // 21: %1 the park's name
    ParkSystemNotEditable,    // 22: %1 the park system's name
    ParkWithoutName,          // 23
    ParkSystemWithoutName,    // 24
    ParkWithoutParent,        // 25
    NoFreeParkCode,           // 27
    NoFreeParkSystemCode,     // 28
    ParkNameTaken,            // 29: %1 the name
    ParkSystemNameTaken,      // 30: %1 the name
    ConfirmDeleteTrack,       // 31: Yes/No, %1 the name
    NoFreeTrackCode,          // 32
    TrackCodeTaken,           // 33: %1 the code
    TrackWithoutParent,       // 34
    TrackNumberTakenInPark,   // 35: %1 the track's number, %2 the park's name
    TrackNumberTaken,         // 36: %1 the track's number (tracks of no park)
    NoStationCode,            // 37
    TrackNotSaved,            // 38: %1 the track's name
    TrackParkMissing,         // 39: %1 the track's name
    TrackToDeleteMissing,     // 40: %1 the track's name
    TrackToEditMissing,       // 42: %1 the track's name
    ObjectNotDeleted,         // 44: %1 the object's name
    NoStationDocument,        // 45
    LockedByOther,            // 46
    LockNotSet,               // 47
    LockNotCleared,           // 48
    DateNotSet,               // 49
    ParkSystemHasParks,       // 52: %1 the name, %2 ":" and the parks, one a line
    ConfirmDeleteParkSystemAct,  // 53: Yes/No, %1 the name
    ConfirmDeleteParkAct,     // 54: Yes/No, %1 the name
};

// One entry of the table: the message number, the kind of its built-in text
// and that text with %1 and %2 where the values go ("||" breaks the line).
struct MessageEntry {
    int number;
    BuiltIn kind;
    const char* builtIn;
};
const MessageEntry& Entry(Msg id);

// One thing the data layer tells, with its values.
struct Notice {
    Msg id;
    std::string text1 = {};
    std::string text2 = {};
};

// The built-in text of the notice: %1 and %2 of its entry replaced by the
// values, each once, from left to right, so that a value never has its own
// "%2" filled in.
std::string BuiltInText(const Notice& notice);

// Shows a notice and returns the answer (6 for Yes); installed by the window
// layer (and by tests).
using NoticeHandler = std::function<int(const Notice&)>;

}  // namespace yardbook
