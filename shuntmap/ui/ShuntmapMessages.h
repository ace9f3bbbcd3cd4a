// What the shunting-areas editor tells the user: the messages with a built-in
// wording (each used where the language file lacks its text, title or style)
// and the telling of what came of the document's start, close and operations.
// The document reports typed results; only the windows show them.
#pragma once

#include "CShuntmapDoc.h"

namespace shuntmap {

using editor_link::MessageInfo;

extern const MessageInfo kLockedMessage;       // frm_MANEVRY 21
extern const MessageInfo kDeleteAreaMessage;   // frm_MANEVRY 1, for an area
extern const MessageInfo kDeleteGroupMessage;  // frm_MANEVRY 1, for a group
extern const MessageInfo kNumberTakenMessage;  // frm_MREGION 1
extern const MessageInfo kNoTrackMessage;      // frm_MGROUP 2

// Tells why the start ended: the built-in text that names the missing file
// (stop icon), message 21 of frm_MANEVRY for a station another editor holds,
// the error box of the XML services with the document's LastError() for a
// document that could not be read or locked; nothing for Ready. Returns the
// outcome's result.
StartResult TellStart(CShuntmapApp& app, const CShuntmapDoc& doc, const StartOutcome& outcome);

// The error box with the document's LastError() for a failure it explains
// (NoStation, SaveFailed; NotWritten of a close); nothing for the other
// results, whose refusals the dialog that asked has told. Returns `result`.
Result TellResult(CShuntmapApp& app, const CShuntmapDoc& doc, Result result);
CloseResult TellResult(CShuntmapApp& app, const CShuntmapDoc& doc, CloseResult result);

}  // namespace shuntmap
