/*
 * Builds the fixtures of the Shoecalc tests. It makes an in-memory profile from plain mark and
 * area rows and cuts parts from it, runs a calculation record on such a part, and writes the same
 * rows as MARK and AREA XML. It also sets up a scratch installation holding station 12345 and
 * reads the text of a PDF. Profile fills its lists once in the constructor and Part only reads
 * them. StationInstall writes its station document in the constructor, so Open can load it
 * afterwards.
 */
#include "TestTrack.h"

#include "Xml.h"
#include "pub_LANG.h"

#include <QProcess>

using shoecalc::cls_AREA;
using shoecalc::cls_CALC;
using shoecalc::cls_MARK;
using shoecalc::cls_PART;
using shoecalc::cls_TRACK;

namespace sctest {

Profile::Profile(const std::vector<MarkRow>& m, const std::vector<AreaRow>& a) {
    // The areas are bound to this profile's marks before either list is filled; the rows then go
    // in in the order given.
    areas.DeriveStartsFrom(&marks);
    for (const MarkRow& row : m) {
        cls_MARK* mark = marks.Add();
        // "стр. 5" is a kind and a number; a single word is a name alone.
        const auto blank = row.shortName.find(' ');
        // Example: "стр. 5" gives the short type "стр." and the name "5"; "a" has no blank, so its
        // type stays empty and "a" is the whole name.
        mark->TypeNameShort = blank == std::string::npos ? std::string() : row.shortName.substr(0, blank);
        mark->Name = blank == std::string::npos ? row.shortName : row.shortName.substr(blank + 1);
        mark->TypeNameFull = mark->TypeNameShort;
        mark->Value = row.value;
    }
    for (const AreaRow& row : a) {
        cls_AREA* area = areas.AddNew();
        area->Length = row.length;
        area->Gradient = row.gradient;
    }
}

cls_PART Profile::Part(int from, int to, float wagon, float loco) const {
    cls_PART part;
    // Direction 1 when from is below to, 2 otherwise: Part(1, 3) gives 1, Part(3, 1) gives 2.
    part.Load(marks, areas, from, to, from < to ? 1 : 2, wagon, loco);
    return part;
}

cls_CALC Run(cls_PART& part, int profile, int formula, shoecalc::Method method, shoecalc::NormSettings settings) {
    cls_CALC calc;
    calc.CodeType = shoecalc::CalcTypeOf(method);
    calc.Profile = profile;
    calc.Formula = formula;
    // The language code is fixed to "UKR" here, whatever language the process has set.
    calc.StartCalculation(part, settings, "UKR");
    return calc;
}

std::string ProfileXml(const std::vector<MarkRow>& marks, const std::vector<AreaRow>& areas) {
    std::string s = "<MARKs>";
    for (const MarkRow& m : marks) {
        const auto blank = m.shortName.find(' ');
        // With a blank, "стр. 5" gives "стр." for both type attributes and "5" for NAME.
        const std::string kind = m.shortName.substr(0, blank);
        const std::string name = blank == std::string::npos ? std::string() : m.shortName.substr(blank + 1);
        s += "<MARK TYPE_NAME_FULL=\"" + kind + "\" TYPE_NAME_SHORT=\"" + kind + "\" NAME=\"" + name + "\" VALUE=\"" +
             std::to_string(m.value) + "\"/>";
    }
    s += "</MARKs><AREAs>";
    for (const AreaRow& a : areas)
        s += "<AREA LENGTH=\"" + std::to_string(a.length) + "\" GRADIENT=\"" + std::to_string(a.gradient) + "\"/>";
    return s + "</AREAs>";
}

StationInstall::StationInstall(const std::string& tracksXml) : m_install("Shoecalc") {
    m_install.CopyInstalled("Dic");
    m_install.CopyInstalled("Xsl");
    m_install.CopyInstalled("vandrel.ini");
    // The station is written in CP1251 under the six-digit name 012345, the code that Open loads
    // it back by.
    m_install.WriteCp1251("Data/012345_TRA.xml",
                          vtest::StationXml("12345", "pr_locked=\"0\"",
                                            "<PARKI><PARK_SYSTEM CODE=\"1\"><PARK CODE=\"1\" NAME_FULL=\"Парк А\">" +
                                                tracksXml + "</PARK></PARK_SYSTEM></PARKI>"));
    pub_LANG::SetCode("UKR");
}

bool StationInstall::Open(cls_XML& doc, cls_TRACK& track, int code) const {
    if (!doc.Load("012345")) return false;
    // Only the first TRACK in any PARK with the given CODE is taken; false when the document fails
    // to load, no such track exists or the track does not load.
    xmlNodePtr x = vandrel::SelectFirst(doc.Source(), "//PARK/TRACK[@CODE=" + std::to_string(code) + "]");
    return x && track.Load(doc, x);
}

std::string PdfText(const std::string& pdf) {
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", QString::fromStdString(pdf), "-"});
    // Waits up to 60 seconds; whatever pdftotext has written by then is read.
    p.waitForFinished(60000);
    std::string text = p.readAllStandardOutput().toStdString(), out;
    // Each run of blanks, line breaks, tabs and form feeds becomes one blank, and leading white
    // space is dropped: "  a\n\n b" gives "a b".
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

}  // namespace sctest
