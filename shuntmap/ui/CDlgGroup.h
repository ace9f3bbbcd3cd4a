// The dialog of one group of tracks of a shunting area: the side of the park
// (station) the shunting is done from, the park, and either all its tracks
// or the tracks ticked in its list. The park list shows genitive names while
// a side text is entered ("з парного боку" + "парку А"), nominative ones
// otherwise. OK is enabled only while at least one track is ticked.
#pragma once

#include "CShuntmapDoc.h"

#include <QDialog>

class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace shuntmap {

class CDlgGroup : public QDialog {
    Q_OBJECT
public:
    // `values`: the group's (park 0, no text, chosen tracks for a new group).
    // `doc` gives the lists and must outlive the dialog.
    CDlgGroup(CShuntmapApp& app, CShuntmapDoc& doc, const GroupValues& values, QWidget* parent = nullptr);

    // What the user chose; valid after the dialog was accepted. The tracks
    // are the ticked ones in the order of the park's list.
    GroupValues Values() const;

    QComboBox* SideBox() const { return m_cbxName; }
    QListWidget* ParkList() const { return m_lstPark; }
    QListWidget* TrackList() const { return m_lstTrack; }
    QRadioButton* AllTracksOption() const { return m_optAll; }
    QRadioButton* ChosenTracksOption() const { return m_optChosen; }
    QPushButton* OkButton() const { return m_cmdOk; }

    void accept() override;

private:
    int SelectedPark() const;
    void FillParks(bool genitive, int selectCode);
    void FillTracks(const std::vector<int>& ticked);
    void SideTextChanged(const QString& text);
    void OptionChanged();
    void TrackChanged();
    void UpdateOk();

    CShuntmapApp& m_app;
    CShuntmapDoc& m_doc;
    bool m_genitive = false;
    bool m_filling = false;
    QComboBox* m_cbxName;
    QListWidget* m_lstPark;
    QListWidget* m_lstTrack;
    QRadioButton* m_optAll;
    QRadioButton* m_optChosen;
    QPushButton* m_cmdOk;
};

}  // namespace shuntmap
