// One start of Stelvar, the program that every start of the workstation
// goes through.
#pragma once

namespace launcher {

// Takes the single-instance lock, applies an update that the station
// manager downloaded and left pending, empties the temporary folder and
// starts the station manager. While it applies an update it shows a small
// window with its progress and tells the user in the user's language when
// the update was refused; without a window system it works silently, and a
// refused update is recorded for the station manager, which tells the user
// at its start (or, when the settings cannot be written, told on the error
// output). What a start killed while it applied an update left in Tmp/ goes;
// an update such a start had moved in whole counts as applied. Makes the
// program's application object itself, so it is called once, from main.
//
// Returns the process's exit code: 0 when Stelvar ran or another instance
// already runs; 1 when no instance lock can be had at all, after telling
// the user so.
int Run(int argc, char* argv[]);

}  // namespace launcher
