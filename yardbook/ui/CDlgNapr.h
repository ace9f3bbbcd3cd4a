// The descent-direction dialog: an adjacent station of the station's list of
// peregons, or another side chosen from the dictionary or typed.
#pragma once

#include "CYardbookApp.h"

#include <QDialog>

#include <string>

class QComboBox;
class QRadioButton;

namespace yardbook::ui {

struct DescentChoice {
    int peregonCode = 0;  // 0 when the other variant was chosen
    std::string text;     // the station's name or the other variant's text
    bool other = false;
};

class CDlgNapr : public QDialog {
    Q_OBJECT
public:
    CDlgNapr(CYardbookApp& app, int peregonCode, const std::string& sideText, QWidget* parent = nullptr);
    // What OK returns, from the controls as they stand.
    DescentChoice Choice() const;

    QRadioButton* StationsRadio() const { return m_stations; }
    QRadioButton* OtherRadio() const { return m_other; }
    QComboBox* StationList() const { return m_stationList; }
    QComboBox* SideList() const { return m_sideList; }

private:
    void UpdateLists();

    QRadioButton* m_stations = nullptr;
    QRadioButton* m_other = nullptr;
    QComboBox* m_stationList = nullptr;
    QComboBox* m_sideList = nullptr;
};

}  // namespace yardbook::ui
