// Stands in for the securing-norms calculator in the tests of the editor: it
// opens and locks the station named on its command line, as the calculator
// does, stores a calculation in the track, unlocks and ends. What it was
// given and found goes to Tmp/calculator.log of the installation (its current
// directory).
//
// With YARDBOOK_STANDIN_KEEP_LOCK=1 in its environment it leaves the station
// locked, as an editor started meanwhile would.
#include "Xml.h"
#include "cls_XML.h"
#include "pub_PATH.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    pub_PATH::SetBasePath(QDir::currentPath().toStdString());
    const QStringList args = QCoreApplication::arguments().mid(1);
    QFile log(QDir::current().filePath("Tmp/calculator.log"));
    if (!log.open(QIODevice::WriteOnly)) return 3;
    log.write(args.join(' ').toUtf8() + "\n");
    if (args.size() != 3) return 2;
    cls_XML xml;
    if (!xml.Load(args[0].toStdString())) {
        log.write("not loaded\n");
        return 1;
    }
    if (xml.Lock() != cls_XML::LockResult::Acquired) {
        log.write("locked by another program\n");
        return 1;
    }
    log.write("locked\n");
    const xmlNodePtr track = vandrel::SelectFirst(
        xml.Source(), "//PARK/TRACK[@CODE='" + args[2].toStdString() + "']");
    if (!track) {
        log.write("no track\n");
        xml.SetLocked(false);
        return 1;
    }
    const xmlNodePtr calcs = xml.NewChild(track, "CALCs");
    const xmlNodePtr calc = xml.NewChild(calcs, "CALC");
    xml.SetAttr(calc, "CODE", "1");
    xml.SetAttr(track, "PR_NACTIVE", "1");  // a change the track list shows
    if (!xml.Save(true)) log.write("not saved\n");
    if (qgetenv("YARDBOOK_STANDIN_KEEP_LOCK") != "1") xml.SetLocked(false);
    log.write("done\n");
    return 0;
}
