// The station document open in the parks-and-tracks editor, and every
// operation on its PARKI subtree: park systems, parks and tracks.
//
// The document is loaded from Data/<six-digit code>_TRA.xml under the current
// directory, locked through HEAD/pr_locked while the editor works on it, and
// written back after every change, so that each change is on disk before the
// next action of the user. Saves go through a temporary file and a rename; a
// failed save leaves the file as it was. The document is never written while
// this program does not hold its lock.
//
// Operations report every failure as a Notice (YardbookMessages.h) through
// the application, whose handler the window layer installs, then return
// failure; they never throw. Deletions ask their confirmations the same way. A
// change the file refuses to take (message 6) is undone: the document in
// memory is read again from the file, the lock kept, so that what the windows
// show never differs from what is on disk. Element pointers handed out stay
// valid until the element is removed or the document is read again after a
// failed save; keep codes, not pointers, across operations. The application object passed in
// must outlive the document object, whose end still clears the lock through it.
#pragma once

#include "CTrackInfo.h"
#include "CYardbookApp.h"
#include "StationFile.h"
#include "TreeObjInfo.h"
#include "Xml.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace yardbook {

// The values of the name dialogs: name, genitive name and, for a park, type.
struct ParkValues {
    std::string name;
    std::string nameRod;
    int type = 0;
};

enum class EditResult { Changed, Unchanged, Failed };

class CYardbookDoc {
public:
    // `stationCode` as given on the command line; below 1 means none.
    CYardbookDoc(CYardbookApp& app, int stationCode);
    ~CYardbookDoc();  // closes the station, which clears the lock
    CYardbookDoc(const CYardbookDoc&) = delete;
    CYardbookDoc& operator=(const CYardbookDoc&) = delete;

    int StationCode() const { return m_stationCode; }
    const std::string& FilePath() const { return m_filePath; }
    const std::string& StationName() const { return m_stationName; }
    const std::string& StationTypeName() const { return m_stationTypeName; }
    xmlDocPtr Document() const { return m_doc.get(); }
    bool LockedByUs() const { return m_lockedByUs; }
    // Successful writes of the file since the object was made.
    int SaveCount() const { return m_saveCount; }
    // Why the last save failed, as the foundation's writer said.
    const vandrel::XmlError& LastSaveError() const { return m_lastError; }

    // --- the document ----------------------------------------------------------
    bool OpenStation();
    bool LockStation();
    bool UnlockStation();
    bool SaveStation(bool stampDate);
    bool StampDate();
    void CloseStation();
    void LoadStationHeader(int code);
    // The document in its on-disk form, as the foundation's writer saves it:
    // the declaration of windows-1251 on the first line, every element on a
    // line of its own. Nothing when the document cannot be written so.
    std::optional<std::string> ReformatForSave() const;

    // --- finding objects ---------------------------------------------------------
    // Lowest free code from 1 among the elements of `xpath`; -1 when none is free.
    int AllocateCode(const std::string& xpath) const;
    // The one element of the object; null when none or several match.
    xmlNodePtr FindObject(ObjectKind kind, int code) const;
    // The element of a tree item: the station stands for the conventional park
    // system; a park is found under the park system of its parent item.
    xmlNodePtr ElementOfTreeItem(const TreeObjInfo& item, const TreeObjInfo& parentItem = kStationItem) const;
    // The park system with code 0 and its park with code 0, which holds the
    // tracks that belong to no park; null when missing.
    xmlNodePtr ConventionalSystem() const;
    xmlNodePtr ConventionalPark() const;

    // The act identity of a park system or park element: S*100+c for a park
    // system, (S*100+c)*100+p for a park. None for other elements, for a park
    // outside park systems, and for codes outside 0..99, which do not fit the
    // two digits an act identity gives them.
    std::optional<long long> ActIdentity(const xmlNode* element) const;
    bool HasOwnAct(const xmlNode* element) const;
    bool HasOwnAct(const TreeObjInfo& object, const TreeObjInfo& parentItem = kStationItem) const;

    // --- structure ------------------------------------------------------------------
    // Creates PARKI, the conventional park system and the conventional park
    // when they are missing; the change reaches the file with the next save.
    bool EnsureParksStructure();
    xmlNodePtr CreateParkSystemElement(int code, const std::string& name, const std::string& nameRod);
    // `parent` null: the conventional park system.
    xmlNodePtr CreateParkElement(xmlNodePtr parent, int code, const std::string& name, const std::string& nameRod,
                                 int type);

    // --- park systems and parks -----------------------------------------------
    // The new code, or -1 after a message.
    int AddParkSystem(const std::string& name, const std::string& nameRod);
    // `parent`: the station (kind 0) or a park system (kind 1).
    int AddPark(const TreeObjInfo& parent, const std::string& name, const std::string& nameRod, int type);
    // `ask` gets the current values (normalised) and returns false on Cancel.
    EditResult EditParkSystem(const TreeObjInfo& object, const std::string& shownName,
                              const std::function<bool(ParkValues&)>& ask);
    EditResult EditPark(const TreeObjInfo& object, const TreeObjInfo& parentItem, const std::string& shownName,
                        const std::function<bool(ParkValues&)>& ask);
    // Ask their confirmations themselves; true when the element and its parent
    // were found and the element removed (the view then drops the item).
    bool DeleteParkSystem(const TreeObjInfo& object, const std::string& name);
    bool DeletePark(const TreeObjInfo& object, const TreeObjInfo& parentItem, const std::string& name);

    // --- tracks ------------------------------------------------------------------------
    static CTrackInfo ReadTrack(const xmlNode* element) { return ReadTrackAttributes(element); }
    bool WriteTrack(xmlNodePtr element, const CTrackInfo& info);
    // `listRoot`: a park, or the station for the conventional park. Fills info.code.
    bool AddTrack(const TreeObjInfo& listRoot, CTrackInfo& info);
    // `ask` gets the record read and returns false on Cancel.
    EditResult EditTrack(const TreeObjInfo& object, const std::string& shownName,
                         const std::function<bool(CTrackInfo&)>& ask);
    bool DeleteTrack(const TreeObjInfo& object, const std::string& name);

    // Swaps the object with its neighbour of the same kind under the same
    // parent: up puts the object before the neighbour, down the neighbour
    // before the object.
    bool MoveObject(const TreeObjInfo& object, const TreeObjInfo& neighbour, bool up,
                    const TreeObjInfo& parentItem = kStationItem);

    // --- cascades of a deletion ----------------------------------------------------------
    void CleanTrackReferences(int code);
    void CleanParkReferences(int code);
    void CleanParkSystemReferences(int code);

private:
    bool IsDuplicateName(const char* tag, int ownCode, const std::string& name) const;
    bool TrackNumberTaken(xmlNodePtr park, const CTrackInfo& info, std::optional<int> ownCode);
    bool SetAttr(xmlNodePtr element, const char* name, const std::string& value);
    EditResult EditNamed(bool isPark, const TreeObjInfo& object, const TreeObjInfo& parentItem,
                         const std::string& shownName, const std::function<bool(ParkValues&)>& ask);
    bool DeleteNamed(bool isPark, const TreeObjInfo& object, const TreeObjInfo& parentItem, const std::string& name);
    xmlNodePtr HeadElement() const;
    void RestoreLockFlag(xmlNodePtr head, const std::optional<std::string>& previous);
    xmlNodePtr HeadForLockFlag();
    // Saves a committed change with a new date; on failure reads the document
    // back from the file, so the change is gone from memory too.
    bool CommitChange();
    void RevertToDisk();

    CYardbookApp& m_app;
    int m_stationCode;
    std::string m_filePath;
    std::string m_stationName;
    std::string m_stationTypeName;
    vandrel::SharedDoc m_doc;
    bool m_lockedByUs = false;
    bool m_locking = false;  // the save that sets the lock may write before it is ours
    // What this editor read or wrote of the file last, and its mark of an
    // open session, held while the lock flag is ours.
    vandrel::StationFileStamp m_stamp;
    std::unique_ptr<vandrel::StationSessionMark> m_mark;
    vandrel::XmlError m_lastError;
    int m_saveCount = 0;
};

}  // namespace yardbook
