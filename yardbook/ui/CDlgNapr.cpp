/*
 * Shows a dialog for choosing a descent direction, either as a peregon of an adjacent station
 * picked from a list or as a side typed or picked from a dictionary list. The constructor fills
 * both lists, preselects from the given code or text, and enables only the list of the checked
 * radio button. Choice then reads the result back, and the caller is expected to call it once the
 * dialog is accepted.
 */
#include "CDlgNapr.h"

#include "FormTexts.h"
#include "ListEntries.h"
#include "ViewContext.h"
#include "YardbookText.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace yardbook::ui {
namespace {

QString Napr(const CYardbookApp& app, const char* tail, const char* builtIn) {
    // The tail is appended to the dialog's form path, so "CAPTION" looks up
    // //FORM[@NAME='dlg_EDIT_NAPR']//CAPTION, and the built-in text is used when no language text
    // is found there.
    return LangOr(app, std::string("//FORM[@NAME='dlg_EDIT_NAPR']//") + tail, QString::fromUtf8(builtIn));
}

void Fill(QComboBox* list, const std::vector<ListEntry>& entries) {
    for (const ListEntry& e : entries) list->addItem(vandrel::Q(e.text), e.value);
    // An empty list keeps index -1.
    if (list->count() > 0) list->setCurrentIndex(0);
}

void SelectValue(QComboBox* list, int value) {
    const int index = list->findData(value);
    // If no item carries the value, the current selection stays.
    if (index >= 0) list->setCurrentIndex(index);
}

}  // namespace

CDlgNapr::CDlgNapr(CYardbookApp& app, int peregonCode, const std::string& sideText, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(Napr(app, "CAPTION", "Вибір напрямку спуску"));
    QFont bold = font();
    bold.setBold(true);
    QFont normal = font();
    normal.setBold(false);  // set explicitly, so that the bold group title does not pass on
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Napr(app, "CONTROL[@NAME='IDC_NAPR_STATIC']", "Напрямок спуску"));
    group->setObjectName("1061");
    group->setFont(bold);
    auto* grid = new QGridLayout(group);
    m_stations = new QRadioButton(Napr(app, "CONTROL[@NAME='IDC_SELECT_NAPR_RADIO']", "Суміжні станції"));
    m_stations->setObjectName("1123");
    m_stationList = new QComboBox;
    m_stationList->setObjectName("1081");
    m_other = new QRadioButton(Napr(app, "CONTROL[@NAME='IDC_SELECT_OTHER_NAPR_RADIO']", "Інший варіант"));
    m_other->setObjectName("1124");
    m_sideList = new QComboBox;
    m_sideList->setObjectName("1082");
    m_sideList->setEditable(true);
    // Typed text stays only as the edit text and is never added as a new entry.
    m_sideList->setInsertPolicy(QComboBox::NoInsert);
    for (QWidget* w : std::initializer_list<QWidget*>{m_stations, m_stationList, m_other, m_sideList})
        w->setFont(normal);
    grid->addWidget(m_stations, 0, 0);
    grid->addWidget(m_stationList, 0, 1);
    grid->addWidget(m_other, 1, 0);
    grid->addWidget(m_sideList, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(group);

    AddOkCancel(*this, *layout, app);

    ListSource peregons;
    peregons.transform = "EDITOR/Yardbook_PEREGON";
    peregons.keepEmptyText = true;
    Fill(m_stationList, ListEntries(app, peregons));
    ListSource sides;
    sides.dictionary = "dic_TRACK_GRADIENT_SIDE";
    Fill(m_sideList, ListEntries(app, sides));

    // A positive peregon code wins over any side text, and an unknown code falls back to the entry
    // whose value is 0, or to the first entry if there is none.
    if (peregonCode > 0) {
        m_stations->setChecked(true);
        const int index = m_stationList->findData(peregonCode);
        if (index >= 0) m_stationList->setCurrentIndex(index);
        else SelectValue(m_stationList, 0);
    } else if (!sideText.empty()) {
        m_other->setChecked(true);
        // Clearing the index first lets the side text show even when it matches no dictionary
        // entry.
        m_sideList->setCurrentIndex(-1);
        m_sideList->setEditText(vandrel::Q(sideText));
        SelectValue(m_stationList, 0);
    } else {
        m_stations->setChecked(true);
        SelectValue(m_sideList, 0);
        SelectValue(m_stationList, 0);
    }
    // Connecting one button is enough, because the two radio buttons share a parent and are
    // mutually exclusive, so switching either one toggles m_stations.
    connect(m_stations, &QRadioButton::toggled, this, &CDlgNapr::UpdateLists);
    UpdateLists();
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
}

void CDlgNapr::UpdateLists() {
    m_stationList->setEnabled(m_stations->isChecked());
    m_sideList->setEnabled(m_other->isChecked());
}

DescentChoice CDlgNapr::Choice() const {
    DescentChoice choice;
    // An "other" result carries only the trimmed text and leaves peregonCode at its default.
    if (m_other->isChecked()) {
        choice.other = true;
        choice.text = TrimWhite(vandrel::S(m_sideList->currentText()));
        return choice;
    }
    // With an empty peregon list, the choice stays at its defaults.
    if (m_stationList->currentIndex() >= 0) {
        choice.peregonCode = m_stationList->currentData().toInt();
        choice.text = vandrel::S(m_stationList->currentText());
    }
    return choice;
}

}  // namespace yardbook::ui
