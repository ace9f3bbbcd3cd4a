/*
 * Runs shoe calculations on a stretch of a track. The constructor builds two menus (initial-data
 * reports and three calculation methods), three frames of lists and a close button, fills the
 * lists and loads the part through Rebuild. The user's choices pass through the On* handlers: they
 * keep from, to and direction consistent, check the stretch length and rebuild m_part, the profile
 * list and the enabled menu items. Run prepares, stores and reports a calculation, then rebuilds
 * again. Every report and the max-gradient check read m_part, so it is reloaded after each
 * accepted change of choice.
 */
#include "frm_CALC.h"

#include "CalculationChoice.h"
#include "DialogParts.h"
#include "ShoeMath.h"
#include "ShoecalcDocuments.h"
#include "ShoecalcSettings.h"
#include "WaitCursor.h"
#include "cls_TRACK.h"
#include "Number.h"
#include "pub_LANG.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace shoecalc {

using vandrel::Q;
using vandrel::S;

using vandrel::WaitCursor;

namespace {

// Replaces the combo's items with text and data pairs and selects the first item; an empty vector
// leaves the combo with no current item.
void Fill(QComboBox* list, const std::vector<shoecalc::ListItem>& items) {
    list->clear();
    for (const auto& item : items) list->addItem(Q(item.text), Q(item.data));
    if (list->count()) list->setCurrentIndex(0);
}

}  // namespace

frm_CALC::frm_CALC(cls_TRACK& track, QWidget* parent) : QDialog(parent), m_track(track) {
    setObjectName(QStringLiteral("frm_CALC"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    m_raw = bar->addMenu(QString());
    m_raw->setObjectName(QStringLiteral("mn_RAW"));
    m_calc = bar->addMenu(QString());
    m_calc->setObjectName(QStringLiteral("mn_CALC"));
    // Each menu item is registered in m_actions under its id, so Action(id) can enable it later,
    // and its triggered signal runs the given lambda.
    const auto item = [this](Act id, QMenu* menu, const char* name, auto run) {
        connect(m_actions.Add(id, menu, name), &QAction::triggered, this, run);
    };
    item(Act::Profile, m_raw, "mn_PROFILE", [this] { ShowInitialData(1); });
    item(Act::RawData, m_raw, "mn_RAW_DATA", [this] { ShowInitialData(2); });
    item(Act::Classical, m_calc, "mn_CLASSIC", [this] { Run(shoecalc::Method::Classical); });
    item(Act::Graphical, m_calc, "mn_GRAPHIC", [this] { Run(shoecalc::Method::Graphical); });
    item(Act::MaxGradient, m_calc, "mn_MAXGRAD", [this] { Run(shoecalc::Method::MaxGradient); });

    // Returns the new group box and its form layout; the boxes appear in the dialog in the order
    // frame is called.
    auto frame = [&](const char* name) {
        auto* box = new QGroupBox(this);
        box->setObjectName(QString::fromLatin1(name));
        layout->addWidget(box);
        auto* form = new QFormLayout(box);
        return std::pair{box, form};
    };
    auto [stretch, stretchForm] = frame("fra_PART");
    m_from = AddList(stretchForm, stretch, "cbx_FROM", "lbl_FROM");
    m_to = AddList(stretchForm, stretch, "cbx_TO", "lbl_TO");
    auto [params, paramsForm] = frame("fra_PARAM");
    m_wagon = AddList(paramsForm, params, "cbx_VAGON", "lbl_VAGON");
    m_loco = AddList(paramsForm, params, "cbx_LOCO", "lbl_LOCO");
    m_side = AddList(paramsForm, params, "cbx_SIDE", "lbl_SIDE");
    m_profile = AddList(paramsForm, params, "cbx_PROFILE", "lbl_PROFILE");
    auto* formulaLabel = new QLabel(params);
    formulaLabel->setObjectName(QStringLiteral("lbl_FORMULA"));
    m_formula = new QListWidget(params);
    m_formula->setObjectName(QStringLiteral("lst_FORMULA"));
    m_formula->setFixedHeight(m_formula->fontMetrics().lineSpacing() * 2 + 10);
    paramsForm->addRow(formulaLabel, m_formula);
    auto [who, whoForm] = frame("fra_TRA");
    m_whoSet = AddList(whoForm, who, "cbx_WHO_SET", "lbl_WHO_SET");
    m_whoRemove = AddList(whoForm, who, "cbx_WHO_REMOVE", "lbl_WHO_REMOVE");
    // Both lists accept a typed name without adding it to their items; Run reads only their
    // current text.
    for (QComboBox* editable : {m_whoSet, m_whoRemove}) {
        editable->setEditable(true);
        editable->setInsertPolicy(QComboBox::NoInsert);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("cmd_CLOSE"));
    close->setAutoDefault(false);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    vandrel::ApplyFormTexts(this, m_form.Name());
    setWindowTitle(TrackCaption(track.NameShort(), m_form.Name()));
    setMinimumWidth(560);

    // Loading: the lists, the first and the last mark, the first entries.
    for (const cls_MARK& m : track.Marks.Items()) {
        m_from->addItem(Q(m.NameFull()));
        m_to->addItem(Q(m.NameFull()));
    }
    // From starts at the first mark and to at the last, so the whole track is the first stretch.
    // With no marks both indexes are -1, and the positions read as 0.
    m_from->setCurrentIndex(0);
    m_to->setCurrentIndex(m_to->count() - 1);
    m_wagons = shoecalc::WagonList();
    m_locos = shoecalc::LocomotiveList();
    Fill(m_wagon, m_wagons);
    Fill(m_loco, m_locos);
    Fill(m_side, shoecalc::SideList());
    for (const auto& f : shoecalc::FormulaList()) m_formula->addItem(Q(f.text));
    if (m_formula->count()) m_formula->setCurrentRow(0);
    Fill(m_whoSet, shoecalc::WhoSetsList());
    Fill(m_whoRemove, shoecalc::WhoRemovesList());
    // Setting the indexes above fires no activated signal, so the part and profile list are built
    // here directly.
    Rebuild();

    connect(m_from, qOverload<int>(&QComboBox::activated), this, [this] { OnMarkChosen(); });
    connect(m_to, qOverload<int>(&QComboBox::activated), this, [this] { OnMarkChosen(); });
    connect(m_side, qOverload<int>(&QComboBox::activated), this, [this] { OnDirectionChosen(); });
    connect(m_wagon, qOverload<int>(&QComboBox::activated), this, [this] { OnWagonOrLoco(); });
    connect(m_loco, qOverload<int>(&QComboBox::activated), this, [this] { OnWagonOrLoco(); });
    connect(m_profile, qOverload<int>(&QComboBox::activated), this, [this] { OnProfileChosen(); });
}

frm_CALC::~frm_CALC() = default;

// Each list gets a label as its buddy and room for at least 30 characters, so long mark names and
// item texts stay readable.
QComboBox* frm_CALC::AddList(QFormLayout* form, QWidget* parent, const char* name, const char* label) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(label));
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(30);
    l->setBuddy(list);
    form->addRow(l, list);
    return list;
}

// Combo indexes count from 0 and positions from 1, so a list with nothing chosen gives 0.
int frm_CALC::FromPosition() const { return m_from->currentIndex() + 1; }
int frm_CALC::ToPosition() const { return m_to->currentIndex() + 1; }
int frm_CALC::Direction() const { return m_side->currentIndex() + 1; }
int frm_CALC::ChosenProfile() const {
    // The chosen profile item's data is parsed as an integer; data that does not parse, or no
    // choice, gives 0.
    return static_cast<int>(vandrel::number::ParseInteger(S(m_profile->currentData().toString())).value_or(0));
}

float frm_CALC::WagonLength() const {
    const int i = m_wagon->currentIndex();
    // An index outside m_wagons, such as -1 with nothing chosen, gives length 0. Otherwise the
    // length is taken from the item's text, and 0 when none can be read.
    if (i < 0 || i >= static_cast<int>(m_wagons.size())) return 0.0f;
    return shoecalc::LengthFromItemText(m_wagons[static_cast<std::size_t>(i)].text).value_or(0.0f);
}

float frm_CALC::LocoLength() const {
    const int i = m_loco->currentIndex();
    if (i < 0 || i >= static_cast<int>(m_locos.size())) return 0.0f;
    return shoecalc::LengthFromItemText(m_locos[static_cast<std::size_t>(i)].text).value_or(0.0f);
}

// setCurrentIndex does not emit activated, so each Choose function calls the handler the user's
// choice would have run.
void frm_CALC::ChooseFrom(int position) {
    m_from->setCurrentIndex(position - 1);
    OnMarkChosen();
}
void frm_CALC::ChooseTo(int position) {
    m_to->setCurrentIndex(position - 1);
    OnMarkChosen();
}
void frm_CALC::ChooseDirection(int direction) {
    m_side->setCurrentIndex(direction - 1);
    OnDirectionChosen();
}
void frm_CALC::ChooseWagon(int index) {
    m_wagon->setCurrentIndex(index);
    OnWagonOrLoco();
}
void frm_CALC::ChooseLoco(int index) {
    m_loco->setCurrentIndex(index);
    OnWagonOrLoco();
}
void frm_CALC::ChooseProfile(int index) {
    m_profile->setCurrentIndex(index);
    OnProfileChosen();
}
// Choosing a formula runs no handler; the formula row is read only when a run or report starts.
void frm_CALC::ChooseFormula(int index) { m_formula->setCurrentRow(index); }

// Both the menus and their actions in the menu bar are switched, so the menu titles are disabled
// along with their items.
void frm_CALC::SetMenusEnabled(bool enabled) {
    m_raw->setEnabled(enabled);
    m_calc->setEnabled(enabled);
    m_raw->menuAction()->setEnabled(enabled);
    m_calc->menuAction()->setEnabled(enabled);
}

// Equal marks leave no stretch, so the menus are disabled and the part is kept as it was.
// Otherwise the direction is set from the order of the two marks, and the part is rebuilt only
// when the stretch passes the length check.
void frm_CALC::OnMarkChosen() {
    const bool differ = FromPosition() != ToPosition();
    SetMenusEnabled(differ);
    if (!differ) return;
    m_side->setCurrentIndex(shoecalc::DirectionOf(FromPosition(), ToPosition()) - 1);
    if (LengthCheck()) Rebuild();
}

// Choosing a direction reorders the marks. With from 5 and to 2, direction 1 sets from 2 and to 5,
// while direction 2 sets from 5 and to 2.
void frm_CALC::OnDirectionChosen() {
    const int lo = std::min(FromPosition(), ToPosition());
    const int hi = std::max(FromPosition(), ToPosition());
    // The from list always holds the mark where the calculation starts.
    const bool forward = Direction() == 1;
    m_from->setCurrentIndex((forward ? lo : hi) - 1);
    m_to->setCurrentIndex((forward ? hi : lo) - 1);
    const bool differ = lo != hi;
    SetMenusEnabled(differ);
    if (differ && LengthCheck()) Rebuild();
}

void frm_CALC::OnWagonOrLoco() {
    if (LengthCheck()) Rebuild();
}

// A position below 1 means the mark lists are empty, and the check fails without a message. A
// stretch too short for the chosen wagon and locomotive shows message 1 with its length to one
// decimal and disables the menus. For example, marks at 120.0 and 95.5 give 24.5.
bool frm_CALC::LengthCheck() {
    const int from = FromPosition(), to = ToPosition();
    if (from < 1 || to < 1) return false;
    const float a = m_track.Marks.Item(from).Value;
    const float b = m_track.Marks.Item(to).Value;
    if (shoecalc::StretchTooShort(a, b, WagonLength(), LocoLength())) {
        pub_LANG::ShowMessage(1, shoecalc::FixedText(std::abs(a - b), 1));
        SetMenusEnabled(false);
        return false;
    }
    SetMenusEnabled(from != to);
    return true;
}

// Loads m_part from the marks and areas between the chosen marks. It then offers the profile types
// for that part's profile type, selects the first one and updates the menu items that depend on
// it.
void frm_CALC::Rebuild() {
    m_part.Load(m_track.Marks, m_track.Areas, FromPosition(), ToPosition(), Direction(), WagonLength(), LocoLength());
    m_profiles = shoecalc::ProfileTypeList(m_part.ProfileType());
    Fill(m_profile, m_profiles);
    OnProfileChosen();
}

void frm_CALC::OnProfileChosen() {
    // The graphical method is disabled while the chosen profile item's data is 4.
    Action(Act::Graphical)->setEnabled(ChosenProfile() != 4);
    EnableMaxGradient();
}

// The max-gradient item is enabled only when WhyNoMaxGradient returns None for the current part,
// marks and chosen profile.
void frm_CALC::EnableMaxGradient() {
    Action(Act::MaxGradient)
        ->setEnabled(shoecalc::WhyNoMaxGradient(m_track, m_part, FromPosition(), ToPosition(), ChosenProfile()) ==
                     shoecalc::MaxGradientRefusal::None);
}

// The mark and side texts are the lists' current texts, wagon and formula are shifted to count
// from 1, and the norm settings are read anew for each report.
shoecalc::DocumentSource frm_CALC::Source(cls_PART& part, const cls_CALC* record) const {
    shoecalc::DocumentSource source;
    source.track = &m_track;
    source.part = &part;
    source.record = record;
    source.fromText = S(m_from->currentText());
    source.toText = S(m_to->currentText());
    source.sideText = S(m_side->currentText());
    source.wagon = m_wagon->currentIndex() + 1;
    source.profile = ChosenProfile();
    source.formula = m_formula->currentRow() + 1;
    source.settings = shoecalc::ReadNormSettings();
    return source;
}

// The wait cursor ends with the inner block, before Rebuild reloads m_part, which the report was
// given by non-const reference.
void frm_CALC::ShowInitialData(int reportCode) {
    {
        WaitCursor wait;
        TellDocumentOutcome(shoecalc::MakeDocument(reportCode, Source(m_part, nullptr)));
    }
    Rebuild();
}

// Maps each refusal to a key of the form's lbl_REFUSED entry and shows that text inside message 3.
// NoSuchMark and SameMark share the key marks, a value not listed keeps other, and Ready shows
// nothing.
void frm_CALC::ShowRefusal(shoecalc::PrepareResult why) const {
    using R = shoecalc::PrepareResult;
    const char* key = "other";
    switch (why) {
    case R::ProfileNotReady: key = "profile"; break;
    case R::NoSuchMark:
    case R::SameMark: key = "marks"; break;
    case R::TooShort: key = "short"; break;
    case R::NoAreas: key = "areas"; break;
    case R::ProfileNotOffered: key = "profile_type"; break;
    case R::GraphicalNotOffered: key = "graphical"; break;
    case R::MaxGradientNotOffered: key = "max_gradient"; break;
    case R::Ready: return;
    }
    pub_LANG::ShowMessage(3, pub_LANG::ControlText(m_form.Name(), std::string("lbl_REFUSED(") + key + ")"));
}

// c.wagon counts from 1 while c.loco keeps the combo index from 0.
bool frm_CALC::Run(shoecalc::Method method) {
    shoecalc::Choice c;
    c.from = FromPosition();
    c.to = ToPosition();
    c.wagon = m_wagon->currentIndex() + 1;
    c.loco = m_loco->currentIndex();
    c.wagonLength = WagonLength();
    c.locoLength = LocoLength();
    c.profile = ChosenProfile();
    c.formula = m_formula->currentRow() + 1;
    c.method = method;
    c.whoSet = S(m_whoSet->currentText());
    c.whoRemove = S(m_whoRemove->currentText());
    // When AsksBeforeRun holds for the part and formula, message 2 is asked, and any answer other
    // than yes ends the run with nothing prepared or stored.
    if (shoecalc::AsksBeforeRun(m_part, c.formula) && pub_LANG::ShowMessage(2) != pub_LANG::kYes) return false;

    bool stored = false;
    shoecalc::Prepared prepared;
    shoecalc::PrepareResult prepare;
    {
        // The wait cursor covers only preparing and storing, so it is already gone when a refusal
        // message appears.
        WaitCursor wait;
        prepare = shoecalc::PrepareCalculation(m_track, c, prepared);
        if (prepare == shoecalc::PrepareResult::Ready) {
            // m_current takes the stored record; a null result means the save failed, which is
            // reported here and leaves stored false.
            m_current = m_track.AddCalculation(prepared.request, prepared.part, shoecalc::ReadNormSettings());
            stored = m_current != nullptr;
            if (!stored) ReportSaveFailure(m_track.Document());
        }
    }
    // A calculation that cannot run says why rather than doing nothing.
    if (prepare != shoecalc::PrepareResult::Ready) ShowRefusal(prepare);
    if (stored) {
        // onStored runs before the report, so the profile window's table shows the new row while
        // the report is made.
        if (onStored) onStored();
        // The record is stored before its report is made, so that a report
        // that cannot be shown loses no calculation.
        WaitCursor wait;
        // The report shows the part as the calculation left it.
        TellDocumentOutcome(
            shoecalc::MakeDocument(shoecalc::ReportCodeOf(method, c.formula), Source(prepared.part, m_current.get())));
    }
    // m_part is reloaded from the current choices after every attempt, whether stored, refused or
    // declined.
    Rebuild();
    return stored;
}

}  // namespace shoecalc
