/*
 * Builds and runs the dialog for one track group: a side text, a park list, and a track list with
 * an all-tracks or chosen-tracks option. The park list is filled from one of two document lists:
 * genitive while the side text is non-empty, nominative otherwise. The track list comes from the
 * tracks of the current park. m_filling is set during each refill made in code, so the park and
 * track handlers ignore the signals it causes, and every refill or user change ends in UpdateOk.
 * Values reads the widgets back, and accept refuses chosen tracks with none ticked.
 */
#include "CDlgGroup.h"

#include "FormTexts.h"
#include "ShuntmapMessages.h"
#include "ShuntmapTexts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace shuntmap {
namespace {

// Item data role that holds a park's or track's code.
constexpr int kCodeRole = Qt::UserRole;

// A missing item gives -1. SelectedPark passes it on, and FillTracks then lists no tracks.
int CodeOf(const QListWidgetItem* item) { return item ? item->data(kCodeRole).toInt() : -1; }

}  // namespace

CDlgGroup::CDlgGroup(CShuntmapApp& app, CShuntmapDoc& doc, const GroupValues& values, QWidget* parent)
    : QDialog(parent), m_app(app), m_doc(doc) {
    setObjectName(kGroupForm);
    setWindowTitle(FormText(app, kGroupForm, "/CAPTION", ""));
    const auto label = [&](int type, const char* fallback) {
        return FormText(app, kGroupForm, ControlPath("LBL", type), fallback);
    };

    auto* description = new QGroupBox(label(1, "Опис групи колій:"), this);
    m_cbxName = new QComboBox(description);
    m_cbxName->setObjectName("cbx_NAME");
    m_cbxName->setEditable(true);
    m_cbxName->setInsertPolicy(QComboBox::NoInsert);
    for (const ListItem& place : doc.List("Shuntmap_LOCATION_PLACE")) m_cbxName->addItem(vandrel::Q(place.text));
    m_cbxName->setEditText(vandrel::Q(values.name));
    m_lstPark = new QListWidget(description);
    m_lstPark->setObjectName("lst_PARK");
    m_lstPark->setMaximumHeight(150);
    auto* descriptionLayout = new QVBoxLayout(description);
    descriptionLayout->addWidget(new QLabel(label(2, "З якого боку парку (станції) проводяться маневри:"), description));
    descriptionLayout->addWidget(m_cbxName);
    descriptionLayout->addWidget(new QLabel(label(3, "Виберіть парк:"), description));
    descriptionLayout->addWidget(m_lstPark);

    m_optAll = new QRadioButton(label(4, "Всі колії парку (станції)"), this);
    m_optAll->setObjectName("opt_ALL_TRACK");
    m_optChosen = new QRadioButton(label(5, "Окремі колії"), this);
    m_optChosen->setObjectName("opt_TRACKS");
    auto* options = new QButtonGroup(this);
    options->addButton(m_optAll);
    options->addButton(m_optChosen);
    (values.allTracks ? m_optAll : m_optChosen)->setChecked(true);
    m_lstTrack = new QListWidget(this);
    m_lstTrack->setObjectName("lst_TRACK");

    QDialogButtonBox* buttons = DialogButtons(this, app, kGroupForm, m_cmdOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description);
    layout->addWidget(m_optAll);
    layout->addWidget(m_optChosen);
    layout->addWidget(m_lstTrack, 1);
    layout->addWidget(buttons);
    resize(460, 560);

    // The starting case follows the group's own side text, so a group saved with a side text opens
    // with genitive names.
    m_genitive = !m_cbxName->currentText().isEmpty();
    FillParks(m_genitive, values.parkCode);
    FillTracks(values.trackCodes);

    // Signals are connected after the first fill, so building the lists runs none of the handlers.
    connect(m_cbxName, &QComboBox::editTextChanged, this, &CDlgGroup::SideTextChanged);
    connect(m_lstPark, &QListWidget::currentItemChanged, this, [this] {
        // FillParks changes the current park while filling. Without this guard, a switch of case
        // would clear the ticked tracks.
        if (m_filling) return;
        // Another park: none of its tracks is chosen yet.
        FillTracks({});
    });
    connect(m_optAll, &QRadioButton::toggled, this, &CDlgGroup::OptionChanged);
    connect(m_lstTrack, &QListWidget::itemChanged, this, &CDlgGroup::TrackChanged);
}

int CDlgGroup::SelectedPark() const { return CodeOf(m_lstPark->currentItem()); }

void CDlgGroup::FillParks(bool genitive, int selectCode) {
    m_filling = true;
    m_lstPark->clear();
    QListWidgetItem* selected = nullptr;
    for (const ListItem& park : m_doc.List(genitive ? "Shuntmap_PARK_ROD" : "Shuntmap_PARK")) {
        auto* item = new QListWidgetItem(vandrel::Q(park.text), m_lstPark);
        item->setData(kCodeRole, park.code);
        if (park.code == selectCode) selected = item;
    }
    // A group's park that is no longer listed leaves the first park chosen.
    if (!selected && m_lstPark->count() > 0) selected = m_lstPark->item(0);
    m_lstPark->setCurrentItem(selected);
    m_filling = false;
}

void CDlgGroup::FillTracks(const std::vector<int>& ticked) {
    // Ticking items emits itemChanged. The flag keeps TrackChanged from recounting once per item,
    // and UpdateOk runs once at the end.
    m_filling = true;
    m_lstTrack->clear();
    const int park = SelectedPark();
    if (park >= 0) {
        // With all tracks chosen, every track is ticked and made not user-checkable, whatever
        // `ticked` holds.
        const bool all = m_optAll->isChecked();
        for (const ListItem& track : m_doc.TracksOf(park)) {
            auto* item = new QListWidgetItem(vandrel::Q(track.text), m_lstTrack);
            item->setData(kCodeRole, track.code);
            const bool on = all || std::find(ticked.begin(), ticked.end(), track.code) != ticked.end();
            item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
            item->setFlags(all ? (Qt::ItemIsEnabled) : (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        }
    }
    m_filling = false;
    UpdateOk();
}

void CDlgGroup::SideTextChanged(const QString& text) {
    const bool genitive = !text.isEmpty();
    // Only a switch between empty and non-empty text refills the list. Typing "з" into an empty
    // field refills it; typing on to "з парного" does not.
    if (genitive == m_genitive) return;
    m_genitive = genitive;
    // The same park stays chosen, and so do its ticked tracks.
    const GroupValues current = Values();
    // The park code is read before the list is cleared. FillParks runs with m_filling set, so the
    // track list and its ticks are left as they were.
    FillParks(genitive, current.parkCode);
    UpdateOk();
}

void CDlgGroup::OptionChanged() {
    // toggled fires both when the all-tracks option is checked and when it is unchecked, so both
    // ways land here. Choosing all tracks refills the list with every track ticked.
    if (m_optAll->isChecked()) {
        FillTracks({});
        return;
    }
    // Back to chosen tracks: each becomes the user's to tick again.
    m_filling = true;
    // The ticks stay as they were, which after all tracks means every track ticked. Only the flags
    // change.
    for (int i = 0; i < m_lstTrack->count(); ++i)
        m_lstTrack->item(i)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    m_filling = false;
    UpdateOk();
}

void CDlgGroup::TrackChanged() {
    if (!m_filling) UpdateOk();
}

void CDlgGroup::UpdateOk() {
    bool any = false;
    // The loop stops at the first ticked track; an empty list disables OK.
    for (int i = 0; i < m_lstTrack->count() && !any; ++i) any = m_lstTrack->item(i)->checkState() == Qt::Checked;
    m_cmdOk->setEnabled(m_lstTrack->count() > 0 && any);
}

GroupValues CDlgGroup::Values() const {
    GroupValues values;
    // No current park gives code 0 rather than -1.
    values.parkCode = std::max(0, SelectedPark());
    values.name = vandrel::S(m_cbxName->currentText());
    values.allTracks = m_optAll->isChecked();
    for (int i = 0; i < m_lstTrack->count(); ++i)
        if (m_lstTrack->item(i)->checkState() == Qt::Checked)
            values.trackCodes.push_back(CodeOf(m_lstTrack->item(i)));
    return values;
}

void CDlgGroup::accept() {
    const GroupValues values = Values();
    // Chosen tracks with none ticked: the message is shown and the dialog stays open.
    if (!values.allTracks && values.trackCodes.empty()) {
        m_app.ShowFormMessage(kGroupForm, 2, kNoTrackMessage);
        return;
    }
    if (values.trackCodes.empty()) return;
    QDialog::accept();
}

}  // namespace shuntmap
