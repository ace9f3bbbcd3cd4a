// The generated station of the benchmarks with a station act: a scratch
// installation with the installed dictionaries, templates and transforms,
// the station copied in, and its act made by the creation transform with
// the securing norms of every track that has stored calculations imported
// into item 031000 (the act's largest table).
#pragma once

#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "cls_TRA.h"
#include "cls_XML.h"
#include "pub_CONV.h"
#include "pub_LANG.h"
#include "pub_PATH.h"
#include "pub_XML.h"

#include <QTemporaryDir>

#include <filesystem>
#include <string>

namespace benchact {

inline const char* kCode = "999001";

inline bool MakeAct() {
    cls_XML doc;
    if (!doc.Load(kCode)) return false;
    actwriter::cls_TRAs acts(doc);
    vandrel::XmlDoc made = actwriter::cls_TRAs::CreateElement(doc.Source(), kCode, false, pub_CONV::DateStamp());
    actwriter::cls_TRA* act = made ? acts.AddNew(xmlDocGetRootElement(made.get())) : nullptr;
    if (!act || !act->load_DOT()) return false;
    actwriter::cls_ITEM* norms = act->ITEMs()->Item("T031000");
    norms->LoadTableData();
    auto tracks = pub_XML::Transform({}, "STATION_TRACK/STATION_TRACK_HAVE_CALC", {}, {}, doc.Source());
    for (xmlNodePtr track : vandrel::Select(tracks.doc, "/BODY/ITEM")) {
        auto rows = pub_XML::Transform({}, "STATION_TRACK/CONVERT_FROM_RNZ_TO_TRA_UKR", "v_TRACK_CODE_REF",
                                       vandrel::AttrOr(track, "CODE_OBJ"), doc.Source());
        for (xmlNodePtr tr : vandrel::Select(rows.doc, "//TR")) norms->Rows()->LoadData(tr, norms->Rows()->AddNew());
    }
    norms->Rows()->SaveData();
    return doc.Save(true);
}

// Lays out the installation in `dir` (made the base folder of the process)
// and makes the act; false when it could not be made.
inline bool Prepare(const QTemporaryDir& dir, const std::string& installation, const std::string& station) {
    const std::string base = dir.path().toStdString() + "/";
    for (const char* folder : {"Dic", "Dot", "Xsl", "Lang"})
        std::filesystem::copy(installation + "/" + folder, base + folder, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(base + "Data");
    std::filesystem::create_directories(base + "Tmp");
    std::filesystem::copy_file(station, base + "Data/" + kCode + "_TRA.xml");
    pub_PATH::SetBasePath(base);
    pub_PATH::SetExecutableBaseName("Actwriter");
    pub_LANG::SetCode("UKR");
    return MakeAct();
}

}  // namespace benchact
