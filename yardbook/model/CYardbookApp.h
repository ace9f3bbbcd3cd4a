// The parks-and-tracks editor's own access to its files, the language file
// Lang/Yardbook.xml and the messages of its main window frm_PARKS_TRACKS;
// see CEditorApp for how these editors find and read their files.
#pragma once

#include "CEditorApp.h"

namespace yardbook {

using editor_link::BuiltIn;
using editor_link::MessageInfo;

class CYardbookApp : public editor_link::CEditorApp {
public:
    CYardbookApp() : CEditorApp("Lang/Yardbook.xml", "frm_PARKS_TRACKS") {}
};

}  // namespace yardbook
