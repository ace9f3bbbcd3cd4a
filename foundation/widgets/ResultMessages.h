// The messages of the core's typed results. The core only reports what came
// of an operation; the window layer tells the user through these, so that
// each result reads the same in every program.
#pragma once

#include "WordTemplate.h"
#include "pub_WORDVIEWER.h"
#include "pub_SHELL.h"

#include <string>

namespace vandrel {

// Public message 2 with the program's path for StartResult::Missing; nothing
// for the other results. Returns `result`.
pub_SHELL::StartResult TellStartResult(pub_SHELL::StartResult result, const std::string& name);

// Public message 2 with `path` for a template that is missing or not
// readable. True when it was loaded.
bool TellDotLoad(DotLoad load, const std::string& path);

// The public message of a viewer's outcome (pub_WORDVIEWER::PublicMessageOf):
// 2 with what it could not find or show, 5 for a viewer still open. True,
// with nothing shown, for a viewer found or a document shown.
bool TellViewerOutcome(const pub_WORDVIEWER::ViewerOutcome& outcome);

}  // namespace vandrel
