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
// False when the settings could not be written.
bool ClearPendingUpdate();
// Keeps the tagged reason of a refused update for the station manager, which
// tells the user at its start (section Stationdesk, key UpdateRefused).
// False when the settings could not be written.
bool RecordRefusedUpdate(const std::string& reason);

// Held while a start applies the pending update and tidies Tmp/. Each
// engineer of an installation runs a Stelvar of his own: the second waits
// until the first has applied the update, then finds it forgotten, and never
// takes the first one's private folders in Tmp/ for those of a killed start.
// An advisory lock of the installation folder itself, released however the
// process ends; where no lock can be had, the start goes on without one.
class UpdateLock {
public:
    explicit UpdateLock(const std::string& baseFolder);
    ~UpdateLock();
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// Deletes the files of `folder` (a link counts as a file): its subfolders
// stay, and a file that cannot go is passed over. Nothing is deleted when
// `folder` is reached through a link, which would empty whatever folder it
// points to.
void EmptyTmp(const std::string& folder);

}  // namespace launcher
