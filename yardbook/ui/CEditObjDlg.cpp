/*
 * Builds the two name dialogs of the park tree from one shared layout: a park system's dialog, and
 * a park's dialog that adds a type list. The protected constructor only creates the two name edits
 * and keeps the text keys. Build then lays out the groups, the empty area for extra controls and
 * the buttons, so a subclass calls Build before filling that area. OK follows both edits through
 * UpdateOk, and the typed texts are read back through Name and NameRod.
 */
#include "CEditObjDlg.h"

#include "FormTexts.h"
#include "ListEntries.h"
#include "ViewContext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace yardbook::ui {

CEditObjDlg::CEditObjDlg(CYardbookApp& app, bool editMode, const std::string& name, const std::string& nameRod,
                         QWidget* parent)
    : CEditObjDlg(app,
                  {"dlg_EDIT_PARK_PARKSYS", "Додавання нової системи парків", "dlg_TITLE_ADD_PARKSYS",
                   "dlg_TITLE_EDIT_PARKSYS", "Назва системи парків", "dlg_HEAD_EDIT_NAME_PARKSYS",
                   "Назва системи  парків у родовому відмінку", "dlg_HEAD_EDIT_NAME_ROD_PARKSYS"},
                  editMode, name, nameRod, parent) {
    // The protected constructor does not lay anything out, so each public constructor calls Build
    // itself.
    Build(editMode);
}

// The edit-mode flag is not used here; only Build uses it, to choose the window title.
CEditObjDlg::CEditObjDlg(CYardbookApp& app, const Texts& texts, bool, const std::string& name,
                         const std::string& nameRod, QWidget* parent)
    : QDialog(parent), m_app(app), m_texts(texts) {
    m_name = new QLineEdit(vandrel::Q(name));
    m_name->setObjectName("1001");
    m_nameRod = new QLineEdit(vandrel::Q(nameRod));
    m_nameRod->setObjectName("1004");
}

QString CEditObjDlg::Control(const char* name, const QString& builtIn) const {
    // Looks the control up inside this dialog's own form, for example
    // //FORM[@NAME='dlg_EDIT_PARK']//CONTROL[@NAME='dlg_TITLE_ADD_PARK'], with the built-in text
    // as the alternative.
    return LangOr(m_app, std::string("//FORM[@NAME='") + m_texts.form + "']//CONTROL[@NAME='" + name + "']", builtIn);
}

void CEditObjDlg::Build(bool editMode) {
    // The add title and the edit title share the same built-in caption; only their language
    // controls differ.
    setWindowTitle(Control(editMode ? m_texts.titleEdit : m_texts.titleAdd, QString::fromUtf8(m_texts.caption)));
    QFont bold = font();
    bold.setBold(true);
    QFont normal = font();
    normal.setBold(false);  // set explicitly, so that the bold group title does not pass on
    auto* layout = new QVBoxLayout(this);
    // Wraps one control in a bold titled group box, while the control inside keeps the normal
    // font, and appends the box to the dialog's main layout.
    const auto group = [&](const char* id, const char* text, const char* control, QWidget* inner) {
        auto* box = new QGroupBox(Control(control, QString::fromUtf8(text)));
        box->setObjectName(id);
        box->setFont(bold);
        inner->setFont(normal);
        auto* l = new QVBoxLayout(box);
        l->addWidget(inner);
        layout->addWidget(box);
        return box;
    };
    group("1003", m_texts.nameGroup, m_texts.nameGroupControl, m_name);
    group("1002", m_texts.rodGroup, m_texts.rodGroupControl, m_nameRod);
    // An empty area with no margins sits between the name groups and the buttons, so that a
    // subclass's controls appear in that place.
    m_extra = new QWidget;
    auto* extra = new QVBoxLayout(m_extra);
    extra->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_extra);
    const OkCancel buttons = AddOkCancel(*this, *layout, m_app);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    connect(m_name, &QLineEdit::textChanged, this, &CEditObjDlg::UpdateOk);
    connect(m_nameRod, &QLineEdit::textChanged, this, &CEditObjDlg::UpdateOk);
    m_name->setMinimumWidth(fontMetrics().averageCharWidth() * 50);
    // Sets the initial state: with an empty name, as in the add mode, OK starts disabled.
    UpdateOk();
    ChainTabOrder({m_name, m_nameRod, m_ok, m_cancel});
    m_name->setFocus();
}

// OK is enabled only while both texts are non-empty. A name of spaces alone still counts as
// non-empty.
void CEditObjDlg::UpdateOk() { m_ok->setEnabled(!m_name->text().isEmpty() && !m_nameRod->text().isEmpty()); }

std::string CEditObjDlg::Name() const { return vandrel::S(m_name->text()); }
std::string CEditObjDlg::NameRod() const { return vandrel::S(m_nameRod->text()); }

CEditParkDlg::CEditParkDlg(CYardbookApp& app, bool editMode, const std::string& name, const std::string& nameRod,
                           int type, QWidget* parent)
    : CEditObjDlg(app,
                  {"dlg_EDIT_PARK", "Додавання нового парку", "dlg_TITLE_ADD_PARK", "dlg_TITLE_EDIT_PARK",
                   "Назва парку", "dlg_HEAD_EDIT_NAME_PARK", "Назва парку у родовому відмінку",
                   "dlg_HEAD_EDIT_NAME_ROD_PARK"},
                  editMode, name, nameRod, parent) {
    // Build must run first, because it creates m_extra, which receives the type box below.
    Build(editMode);
    m_type = new QComboBox;
    m_type->setObjectName("1129");
    ListSource source;
    source.dictionary = "dic_PARK_TYPE";
    source.keepEmptyText = true;
    source.needTextChild = true;
    for (const ListEntry& e : ListEntries(app, source)) m_type->addItem(vandrel::Q(e.text), e.value);
    // Selects the entry whose value is 0 first, so that a type missing from the list leaves that
    // entry chosen; if there is no value 0 either, nothing is selected.
    m_type->setCurrentIndex(m_type->findData(0));
    // A negative type is looked up as 0. For example, type 5 picks the entry with value 5 if one
    // exists, and otherwise the entry with value 0 stays selected.
    const int wanted = m_type->findData(std::max(0, type));
    if (wanted >= 0) m_type->setCurrentIndex(wanted);
    auto* box = new QGroupBox(Control("dlg_HEAD_EDIT_TYPE_PARK", QStringLiteral("Тип парку")));
    box->setObjectName("1128");
    QFont bold = font();
    bold.setBold(true);
    QFont normal = font();
    normal.setBold(false);
    box->setFont(bold);
    m_type->setFont(normal);
    auto* l = new QVBoxLayout(box);
    l->addWidget(m_type);
    m_extra->layout()->addWidget(box);
    // The type list comes after the names, before the buttons.
    ChainTabOrder({m_name, m_nameRod, m_type, m_ok, m_cancel});
}

int CEditParkDlg::Type() const {
    // With nothing selected the result is 0, and a negative stored value is also returned as 0.
    if (m_type->currentIndex() < 0) return 0;
    return std::max(0, m_type->currentData().toInt());
}

}  // namespace yardbook::ui
