// Stands in for the securing-norms calculator in the tests of the editor: it
// opens and locks the station named on its command line, as the calculator
// does, stores a calculation in the track, unlocks and ends. What it was
// given and found goes to Tmp/calculator.log of the installation (its current
// directory).
//
// With YARDBOOK_STANDIN_KEEP_LOCK=1 in its environment it leaves the station
// locked, as an editor started meanwhile would.
#include "EditingSession.h"
#include "Xml.h"
#include "cls_XML.h"
#include "pub_PATH.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    pub_PATH::SetBasePath(QDir::currentPath().toStdString());
    const QStringList args = QCoreApplication::arguments().mid(1);
    QFile log(QDir::current().filePath("Tmp/calculator.log"));
    if (!log.open(QIODevice::WriteOnly)) return 3;
    log.write(args.join(' ').toUtf8() + "\n");
    if (args.size() != 3) return 2;
    // Kept on the heap: with YARDBOOK_STANDIN_KEEP_LOCK the session is let
    // go without closing, so that its lock stays as a running editor's would.
    auto session = std::make_unique<vandrel::EditingSession>();
    switch (session->Open(args[0].toStdString())) {
        case vandrel::SessionResult::Opened: break;
        case vandrel::SessionResult::NotLoaded: log.write("not loaded\n"); return 1;
        case vandrel::SessionResult::LockedByOther:
        case vandrel::SessionResult::LockFailed: log.write("locked by another program\n"); return 1;
    }
    log.write("locked\n");
    cls_XML& xml = session->Document();
    const xmlNodePtr track = vandrel::SelectFirst(
        xml.Source(), "//PARK/TRACK[@CODE='" + args[2].toStdString() + "']");
    if (!track) {
        log.write("no track\n");
        return 1;
    }
    const xmlNodePtr calcs = xml.NewChild(track, "CALCs");
    const xmlNodePtr calc = xml.NewChild(calcs, "CALC");
    xml.SetAttr(calc, "CODE", "1");
    xml.SetAttr(track, "PR_NACTIVE", "1");  // a change the track list shows
    if (!xml.Save(true)) log.write("not saved\n");
    if (qgetenv("YARDBOOK_STANDIN_KEEP_LOCK") == "1") session.release();
    log.write("done\n");
    return 0;
}
