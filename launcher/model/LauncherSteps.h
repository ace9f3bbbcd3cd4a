// What Stelvar does at a start besides showing a window: the pending program
// update that the station manager left in the settings, and the emptying of
// the temporary folder. Widget-free; nothing here shows a message.
#pragma once

#include <string>

namespace launcher {

// The update archive the station manager downloaded and left to apply
// (section Stationdesk, key UpdateFile); empty when none is pending.
std::string PendingUpdate();
// Forgets the pending update, whatever came of it, so that it is tried once.
void ClearPendingUpdate();
// Keeps the tagged reason of a refused update for the station manager, which
// tells the user at its start (section Stationdesk, key UpdateRefused).
void RecordRefusedUpdate(const std::string& reason);

// Deletes the files of `folder` (a link counts as a file): its subfolders
// stay, and a file that cannot go is passed over. Nothing is deleted when
// `folder` is reached through a link, which would empty whatever folder it
// points to.
void EmptyTmp(const std::string& folder);

}  // namespace launcher
