// station_saver BASE CODE: a program that saves a station document over and
// over, as an editor does, until it is killed. It loads Data/CODE_TRA.xml of
// the installation BASE, says "saving" on standard output, and then sets
// the lock flag on and off, each time saving the whole document.
//
// station_saver BASE CODE --pause: one save with a new date that stops when
// the new content is written and the rename is next: it says "written" and
// waits for a line on standard input before it goes on.
//
// station_saver BASE CODE --hold: opens the station for editing as an
// editor does, says "open" and keeps it open until a line comes on standard
// input; exit code 3 when another editor has it.
//
// station_saver BASE CODE --clean-up: the clean-up the manager runs at its
// start, on the data folder of BASE; says how many files it removed.
//
// Exit codes: 1 the document cannot be loaded; 2 a save failed (the reason
// on standard error).
#include "EditingSession.h"
#include "StationFile.h"
#include "TextFile.h"
#include "cls_XML.h"
#include "pub_PATH.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) return 2;
    pub_PATH::SetBasePath(argv[1]);
    if (argc == 4 && std::strcmp(argv[3], "--clean-up") == 0) {
        std::printf("%d\n", vandrel::RemoveStaleStationTemporaries(pub_PATH::DataPath()));
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[3], "--hold") == 0) {
        vandrel::EditingSession session;
        switch (session.Open(argv[2])) {
            case vandrel::SessionResult::Opened: break;
            case vandrel::SessionResult::LockedByOther: return 3;
            default: std::fprintf(stderr, "%s\n", session.LastError().ToString().c_str()); return 1;
        }
        std::puts("open");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        if (session.Close()) return 0;
        std::fprintf(stderr, "%s\n", session.LastError().ToString().c_str());
        return 2;
    }
    cls_XML xml;
    if (!xml.Load(argv[2])) return 1;
    if (argc == 4 && std::strcmp(argv[3], "--pause") == 0) {
        vandrel::SetBeforeReplaceHook([](const std::string&) {
            std::puts("written");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
        });
        if (xml.Save(true)) return 0;
        std::fprintf(stderr, "%s\n", xml.LastError().ToString().c_str());
        return 2;
    }
    std::puts("saving");
    std::fflush(stdout);
    for (bool locked = true;; locked = !locked)
        if (!xml.SetLocked(locked)) return 2;
}
