// station_saver BASE CODE: a program that saves a station document over and
// over, as an editor does, until it is killed. It loads Data/CODE_TRA.xml of
// the installation BASE, says "saving" on standard output, and then sets
// the lock flag on and off, each time saving the whole document.
// Exit codes: 1 the document cannot be loaded; 2 a save failed.
#include "cls_XML.h"
#include "pub_PATH.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) return 2;
    pub_PATH::SetBasePath(argv[1]);
    cls_XML xml;
    if (!xml.Load(argv[2])) return 1;
    std::puts("saving");
    std::fflush(stdout);
    for (bool locked = true;; locked = !locked)
        if (!xml.SetLocked(locked)) return 2;
}
