// The new calculation dialog: the stretch of the track, the parameters of
// the calculation and who lays and removes the securing; runs a calculation
// by one of the three methods, stores it at once and stays open for the next.
//
// The handlers of the lists run on the user's choices only (the `activated`
// signals), never while the lists are filled; the Choose* functions make a
// choice as the user does.
#pragma once

#include "ActionSet.h"
#include "CalculationChoice.h"
#include "FormTexts.h"
#include "ShoecalcDocuments.h"
#include "ShoecalcLists.h"
#include "cls_CALC.h"
#include "cls_PART.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QFormLayout;
class QListWidget;
class QMenu;

namespace shoecalc {

class cls_TRACK;

class frm_CALC : public QDialog {
    Q_OBJECT
public:
    enum class Act { Profile, RawData, Classical, Graphical, MaxGradient };
    // The track must be ready and outlive the dialog.
    explicit frm_CALC(cls_TRACK& track, QWidget* parent = nullptr);
    ~frm_CALC() override;

    // Called after every stored run, when the track's records were loaded
    // again: the profile window refreshes its table and selects the last row.
    std::function<void()> onStored;

    // Positions from 1 in the mark lists, 1 or 2 for the direction, from 0
    // in the other lists.
    void ChooseFrom(int position);
    void ChooseTo(int position);
    void ChooseDirection(int direction);
    void ChooseWagon(int index);
    void ChooseLoco(int index);
    void ChooseProfile(int index);
    void ChooseFormula(int index);

    // A run of the method: asks first on a steep stretch with formula 1,
    // stores the record, tells the window, then makes its report. False when
    // nothing was stored (declined, refused, or the save failed); a refusal
    // is told by message 3 with its reason.
    bool Run(shoecalc::Method method);
    // The reports of the initial data (codes 1 and 2).
    void ShowInitialData(int reportCode);

    int FromPosition() const;  // from 1
    int ToPosition() const;
    int Direction() const;
    int ChosenProfile() const;  // the item data of the chosen profile type
    const cls_PART& Part() const { return m_part; }
    // The record calculated last, with its zones; null before the first run.
    const cls_CALC* Current() const { return m_current.get(); }

    QAction* Action(Act id) const { return m_actions[id]; }
    QComboBox* LocoList() const { return m_loco; }
    QListWidget* FormulaList() const { return m_formula; }

private:
    void OnMarkChosen();
    void OnDirectionChosen();
    void OnWagonOrLoco();
    void OnProfileChosen();
    bool LengthCheck();
    void Rebuild();
    void EnableMaxGradient();
    void ShowRefusal(shoecalc::PrepareResult why) const;
    void SetMenusEnabled(bool enabled);
    float WagonLength() const;
    float LocoLength() const;
    QComboBox* AddList(class QFormLayout* form, QWidget* parent, const char* name, const char* label);
    // What a report is made from: the dialog's choices, `part` and `record`.
    shoecalc::DocumentSource Source(cls_PART& part, const cls_CALC* record) const;

    vandrel::FormScope m_form{"frm_CALC"};
    vandrel::ActionSet<Act> m_actions;
    cls_TRACK& m_track;
    cls_PART m_part;
    std::unique_ptr<cls_CALC> m_current;
    std::vector<shoecalc::ListItem> m_wagons, m_locos, m_profiles;
    QComboBox* m_from = nullptr;
    QComboBox* m_to = nullptr;
    QComboBox* m_wagon = nullptr;
    QComboBox* m_loco = nullptr;
    QComboBox* m_side = nullptr;
    QComboBox* m_profile = nullptr;
    QListWidget* m_formula = nullptr;
    QComboBox* m_whoSet = nullptr;
    QComboBox* m_whoRemove = nullptr;
    QMenu* m_raw = nullptr;
    QMenu* m_calc = nullptr;
};

}  // namespace shoecalc
