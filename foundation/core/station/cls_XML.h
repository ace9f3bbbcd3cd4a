// The open station document of a program: `Data/<code>_TRA.xml`.
//
// Load it by code, set and read its lock flag (HEAD/pr_locked), save it
// with or without a new HEAD/date_update, and write it in its on-disk form
// (windows-1251, a line break between every two adjacent tags). Every save
// replaces the file atomically; a failed save leaves the file as it was.
//
// Failures come back as the result, with LastError() telling what happened;
// nothing is thrown. One instance per program, kept to the end. An editor
// opens and locks its station through vandrel::EditingSession, which owns
// one of these.
#pragma once

#include "StationFile.h"
#include "Xml.h"
#include "cls_STAT.h"

#include <memory>
#include <optional>
#include <string>

class cls_XML {
public:
    cls_XML();
    ~cls_XML();
    cls_XML(const cls_XML&) = delete;
    cls_XML& operator=(const cls_XML&) = delete;

    // Loads StationFilePath(s_CODE). On success the program-wide header
    // record is replaced; on failure Source() is null and the previous record
    // stays. A code that is not one to six digits, a file that is not
    // well-formed XML, one with a document type declaration, or one declared
    // in an encoding other than windows-1251 or UTF-8, fails and the file is
    // left as it is.
    bool Load(const std::string& s_CODE);
    xmlDocPtr Source() const { return m_doc.get(); }
    const std::string& CodeLoaded() const { return m_code; }
    const std::string& FilePath() const { return m_path; }

    // HEAD/version becomes the workstation's version; the station manager
    // does this for every document it lists. No save.
    bool CheckVersion();

    // Sets HEAD/pr_locked to "1" or "0" and, with `save`, saves at once,
    // without touching date_update. False when the document has no HEAD or
    // cannot be written.
    bool SetLocked(bool b_LOCKED, bool save = true);
    // Loads the file afresh (unsaved changes are gone) and reads the flag;
    // blank or absent reads as unlocked. nullopt when the file can no longer
    // be read or has no HEAD.
    std::optional<bool> Locked();

    // The DOM helpers of pub_XML on this document.
    xmlNodePtr NewChild(xmlNodePtr x_EL, const std::string& s_TAG);
    void CheckChild(xmlNodePtr x_EL, const std::string& s_TAG);
    bool SetAttr(xmlNodePtr x_EL, const std::string& att_NAME, const std::string& att_VALUE);

    // Writes the document where it was loaded from; with b_UPDATE_DATE,
    // HEAD/date_update becomes DateStamp() first. The bytes are parsed again
    // before they replace the file, and a document or folder that is a
    // symbolic link is refused; so is a file that another program has
    // written since this document read or wrote it last (ChangedOnDisk):
    // its changes are never overwritten unseen. On failure the file is as
    // it was.
    bool Save(bool b_UPDATE_DATE);
    // Rewrites the file in its on-disk form (vandrel::StationForm::OnDisk);
    // the document in memory is then the one read back from those bytes.
    bool Convert();
    void Unload();

    const vandrel::XmlError& LastError() const { return m_error; }

    // Whether the file at `path` is a station document the programs can
    // open: well-formed XML without a document type, in windows-1251 or
    // UTF-8, with HEAD and STATION; with `expectedCode`, also that STATION's
    // CODE is that station (the programs find a station by its file name, so
    // a file of another station under that name could never be reached).
    // `why` says what is wrong when it is not.
    static bool IsStationDocument(const std::string& path, std::string& why, const std::string& expectedCode = {});
    std::shared_ptr<cls_STAT> Stat() const { return m_stat; }

private:
    xmlNodePtr HeadElement() const;
    bool Fail(vandrel::CoreError code, const std::string& text, const std::string& description = {});

    vandrel::SharedDoc m_doc;
    std::string m_code;
    std::string m_path;
    std::shared_ptr<cls_STAT> m_stat;
    vandrel::XmlError m_error;
    // What this document read or wrote of its file last.
    vandrel::StationFileStamp m_stamp;
};

// The header record of the station loaded last by any cls_XML of the program.
std::shared_ptr<cls_STAT> CurrentStation();
// The program's open station document (the document of the last cls_XML
// that loaded one), or null.
xmlDocPtr OpenStationDocument();
