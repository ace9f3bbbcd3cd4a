/*
 * Edits one CTrackInfo in a three-page tabbed dialog. The sheet keeps a copy of the record and
 * builds each page the first time its tab is shown; each page loads its controls from
 * sheet.m_record in its constructor. At OK, accept calls Store on every page that was built, so
 * fields of pages that were never opened keep their loaded values. The main page's number and
 * letters decide whether OK is enabled. The descent buttons write the peregon code and side
 * straight into the sheet's copy of the record before OK, and every nested dialog runs through
 * m_exec. The Tab order across the built pages is rebuilt whenever a page is added.
 */
#include "CTrackPropertySheet.h"

#include "CDlgNapr.h"
#include "CNumber.h"
#include "FormTexts.h"
#include "ListEntries.h"
#include "Number.h"
#include "ViewContext.h"
#include "YardbookImages.h"
#include "YardbookText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace yardbook::ui {

// One page of the sheet: built when first shown, written back at OK.
class CTrackPage : public QWidget {
public:
    // m_form is the form name that Text puts into its language lookup paths.
    CTrackPage(CTrackPropertySheet& sheet, const char* form) : m_sheet(sheet), m_form(form) {}
    virtual void Store(CTrackInfo& record) = 0;
    // The page's controls in the order Tab goes through them.
    virtual std::vector<QWidget*> TabChain() const = 0;

protected:
    // The language text of a control of this page's form, else `builtIn`.
    QString Text(const char* control, const char* builtIn, char quote = '\'') const {
        // For form dlg_EDIT_MAIN_TRACK_PROP and control IDC_LIT_STATIC with the default quote, the
        // path is //FORM[@NAME='dlg_EDIT_MAIN_TRACK_PROP']//CONTROL[@NAME='IDC_LIT_STATIC']. With
        // '"' as the quote, the control name stands in double quotes instead.
        const std::string tail = std::string("//FORM[@NAME='") + m_form + "']//CONTROL[@NAME=" + quote + control +
                                 quote + "]";
        return LangOr(m_sheet.m_app, tail, QString::fromUtf8(builtIn));
    }
    QGroupBox* Group(const char* id, const char* control, const char* builtIn, char quote = '\'') {
        auto* box = new QGroupBox(Text(control, builtIn, quote));
        box->setObjectName(id);
        return box;
    }
    QLabel* Label(const char* id, const char* control, const char* builtIn, char quote = '\'') {
        // A null control skips the lookup and shows builtIn as it is, as the metre labels do.
        auto* label = new QLabel(control ? Text(control, builtIn, quote) : QString::fromUtf8(builtIn));
        label->setObjectName(id);
        return label;
    }
    static QLineEdit* Edit(const char* id, bool digits, int maxLength = 0) {
        auto* edit = new QLineEdit;
        edit->setObjectName(id);
        // The validator accepts digits only, so the field can be empty but never signed.
        if (digits) edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
        // A maxLength of 0 keeps the line edit's own limit.
        if (maxLength > 0) edit->setMaxLength(maxLength);
        return edit;
    }
    // Group titles bold, everything else in the normal font.
    void SetFonts(const std::vector<QWidget*>& bold) {
        QFont normal = font();
        normal.setBold(false);
        QFont strong = normal;
        strong.setBold(true);
        // Everything is first set normal. Each group box is then set bold for its title, and its
        // direct non-group children are set back to normal; nested groups stay bold. Widgets
        // passed in bold are set last, so they win over both.
        for (QWidget* w : findChildren<QWidget*>()) w->setFont(normal);
        for (QGroupBox* g : findChildren<QGroupBox*>()) {
            g->setFont(strong);
            for (QWidget* w : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!qobject_cast<QGroupBox*>(w)) w->setFont(normal);
        }
        for (QWidget* w : bold) w->setFont(strong);
    }
    static QString Number(int value) { return vandrel::Q(vandrel::number::Integer(value)); }
    static int IntegerOf(const QLineEdit* edit) { return cnumber::CInt(TrimWhite(vandrel::S(edit->text()))); }

    CTrackPropertySheet& m_sheet;
    const char* m_form;
};

namespace {

// These are the item data roles: the dictionary value of an entry, and whether it is marked.
constexpr int kValue = Qt::UserRole;
constexpr int kMarked = Qt::UserRole + 1;

// A list whose entries carry a mark drawn as their icon: one radio mark at
// most, or a check mark each. A click on an entry, or Space on it, turns it.
class MarkList : public QListWidget {
public:
    // A radio list allows one mark at most; a check list marks each entry on its own.
    MarkList(const char* id, bool radio) : m_radio(radio) {
        setObjectName(id);
        setIconSize(QSize(16, 16));
        connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Turn(item); });
    }
    void Add(const ListEntry& entry) {
        auto* item = new QListWidgetItem(vandrel::Q(entry.text), this);
        item->setData(kValue, entry.value);
        // New entries start unmarked; the page marks them afterwards from the record.
        SetMark(item, false);
    }
    void SetMark(QListWidgetItem* item, bool marked) {
        item->setData(kMarked, marked);
        item->setIcon(MarkImage(m_radio, marked));
    }
    static bool Marked(const QListWidgetItem* item) { return item->data(kMarked).toBool(); }
    QListWidgetItem* ItemOfValue(int value) const {
        for (int i = 0; i < count(); ++i)
            if (item(i)->data(kValue).toInt() == value) return item(i);
        return nullptr;
    }
    // In a radio list every mark is cleared before the entry flips, so clicking the marked entry
    // leaves none marked, and clicking another leaves only that one marked.
    void Turn(QListWidgetItem* item) {
        if (!item) return;
        setCurrentItem(item);
        const bool marked = Marked(item);
        if (m_radio)
            for (int i = 0; i < count(); ++i) SetMark(this->item(i), false);
        SetMark(item, !marked);
    }
    void FitColumn(int numerator, int denominator) {
        int longest = 0;
        for (int i = 0; i < count(); ++i) longest = std::max(longest, fontMetrics().horizontalAdvance(item(i)->text()));
        // For example, with the longest text 200 px wide, FitColumn(5, 4) gives a minimum width of
        // 200*5/4+40 = 290.
        setMinimumWidth(longest * numerator / denominator + 40);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Space turns the current entry, just as a click does.
        if (event->key() == Qt::Key_Space && currentItem()) {
            Turn(currentItem());
            return;
        }
        QListWidget::keyPressEvent(event);
    }

private:
    bool m_radio;
};

}  // namespace

// --- page 1: main characteristics ----------------------------------------------

class CTrackMainPage : public CTrackPage {
public:
    explicit CTrackMainPage(CTrackPropertySheet& sheet) : CTrackPage(sheet, "dlg_EDIT_MAIN_TRACK_PROP") {
        const CTrackInfo& r = sheet.m_record;
        auto* layout = new QVBoxLayout(this);

        auto* number = Group("1005", "IDC_NUM_PUT_STATIC", "Номер колії");
        auto* ng = new QGridLayout(number);
        // This one control has always been looked up with double quotes.
        ng->addWidget(Label("1048", "IDC_NUM_STATIC", "Числова частина:", '"'), 0, 0);
        // The numeric part takes at most three digits.
        m_num = Edit("1052", true, 3);
        ng->addWidget(m_num, 0, 1);
        ng->addWidget(Label("1009", "IDC_LIT_STATIC", "Літерна частина:"), 0, 2);
        m_lit = Edit("1053", false, 10);
        ng->addWidget(m_lit, 0, 3);
        layout->addWidget(number);

        auto* purpose = Group("1011", "IDC_NAZN_STATIC", "Основні характеристики колії");
        auto* pg = new QGridLayout(purpose);
        pg->addWidget(Label("1104", "IDC_NAZN_CAPT_STATIC", "Призначення колії:"), 0, 0);
        m_dest = new MarkList("1103", true);
        pg->addWidget(m_dest, 1, 0);
        pg->addWidget(Label("1105", "IDC_OPASN_GRUZ_STATIC", "Операції з небезпечними вантажами класу 1(ВМ):"), 0, 1);
        m_dangerous = new MarkList("1101", false);
        pg->addWidget(m_dangerous, 1, 1);
        // Stretch factor 1 gives the two lists any spare height of the page.
        layout->addWidget(purpose, 1);

        auto* border = Group("1049", "IDC_BORDER_STATIC", "Межі колії");
        auto* bg = new QHBoxLayout(border);
        bg->addWidget(Label("1050", "IDC_FROM_STATIC", "від"));
        m_from = Edit("1054", false);
        bg->addWidget(m_from, 1);
        bg->addWidget(Label("1051", "IDC_TO_STATIC", "до"));
        m_to = Edit("1055", false);
        bg->addWidget(m_to, 1);
        layout->addWidget(border);

        m_nactive = new QCheckBox(Text("IDC_NACTIVE_CHECK", "Колія не діє"));
        m_nactive->setObjectName("1102");
        m_nactive->setStyleSheet(QStringLiteral("QCheckBox { color: rgb(240, 80, 50); }"));
        layout->addWidget(m_nactive);
        // The inactive check box is the one control here set bold besides the group titles.
        SetFonts({m_nactive});

        ListSource dest;
        dest.dictionary = "dic_TRACK_DEST";
        for (const ListEntry& e : ListEntries(sheet.m_app, dest)) m_dest->Add(e);
        // The dangerous-goods entries get values 1 to 4, which match the flag pairs in Flags.
        for (const ListEntry& e :
             LanguageEntries(sheet.m_app, {{"//CONTROL[@NAME='dlg_OPASN_TRACK_PRIYOM_ITEM']", 1},
                                           {"//CONTROL[@NAME='dlg_OPASN_TRACK_OTPR_ITEM']", 2},
                                           {"//CONTROL[@NAME='dlg_OPASN_TRACK_PROPUSK_ITEM']", 3},
                                           {"//CONTROL[@NAME='dlg_OPASN_TRACK_STOYANKA_ITEM']", 4}}))
            m_dangerous->Add(e);
        m_dest->FitColumn(5, 4);
        m_dangerous->FitColumn(2, 1);

        // A number of 0 or below shows an empty field, which Store writes back as -1.
        if (r.num > 0) m_num->setText(Number(r.num));
        m_lit->setText(vandrel::Q(r.lit));
        m_from->setText(vandrel::Q(r.borderFrom));
        m_to->setText(vandrel::Q(r.borderTo));
        m_nactive->setChecked(r.prNActive);
        // A destination code of 0 or below, or one not in the dictionary, leaves every entry
        // unmarked.
        if (QListWidgetItem* item = r.destCodeRef > 0 ? m_dest->ItemOfValue(r.destCodeRef) : nullptr) {
            m_dest->SetMark(item, true);
            m_dest->setCurrentItem(item);
            m_dest->scrollToItem(item);
        }
        for (const auto& [value, flag] : Flags(sheet.m_record))
            if (QListWidgetItem* item = m_dangerous->ItemOfValue(value)) m_dangerous->SetMark(item, *flag);
        // OK follows the number and the letters, the two fields that Valid reads.
        connect(m_num, &QLineEdit::textChanged, &sheet, [&sheet] { sheet.UpdateOk(); });
        connect(m_lit, &QLineEdit::textChanged, &sheet, [&sheet] { sheet.UpdateOk(); });
    }

    std::vector<QWidget*> TabChain() const override {
        return {m_num, m_lit, m_dest, m_dangerous, m_from, m_to, m_nactive};
    }
    QLineEdit* NumberField() const { return m_num; }

    bool Valid() const {
        // Either part is enough once trimmed: a blank number with the letters "a" is valid.
        return !TrimWhite(vandrel::S(m_num->text())).empty() || !TrimWhite(vandrel::S(m_lit->text())).empty();
    }

    void Store(CTrackInfo& r) override {
        // Only a wholly empty field becomes -1; any other text goes through IntegerOf, which trims
        // it.
        r.num = m_num->text().isEmpty() ? -1 : IntegerOf(m_num);
        r.lit = TrimWhite(vandrel::S(m_lit->text()));
        r.borderFrom = TrimWhite(vandrel::S(m_from->text()));
        r.borderTo = TrimWhite(vandrel::S(m_to->text()));
        r.prNActive = m_nactive->isChecked();
        // The first marked entry's value is stored, or 0 when none is marked.
        r.destCodeRef = 0;
        for (int i = 0; i < m_dest->count(); ++i)
            if (MarkList::Marked(m_dest->item(i))) {
                r.destCodeRef = m_dest->item(i)->data(kValue).toInt();
                break;
            }
        // A flag whose value is not in the list keeps the value it had in the record.
        for (const auto& [value, flag] : Flags(r))
            if (const QListWidgetItem* item = m_dangerous->ItemOfValue(value)) *flag = MarkList::Marked(item);
    }

private:
    // The pairs point into r, so the same table serves both loading and storing the four flags.
    static std::vector<std::pair<int, bool*>> Flags(CTrackInfo& r) {
        return {{1, &r.prPriem1VM}, {2, &r.prOtpravlenie1VM}, {3, &r.prPropusk1VM}, {4, &r.prStoyanka1VM}};
    }

    QLineEdit* m_num;
    QLineEdit* m_lit;
    MarkList* m_dest;
    MarkList* m_dangerous;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QCheckBox* m_nactive;
};

// --- page 2: purpose by kind of operation ------------------------------------------

class CTrackCharPage : public CTrackPage {
public:
    // Of the record, this page uses only operationText; the three lists only feed text into it.
    explicit CTrackCharPage(CTrackPropertySheet& sheet) : CTrackPage(sheet, "dlg_EDIT_CHAR_TRACK_PROP") {
        auto* layout = new QVBoxLayout(this);
        auto* group = Group("1013", "IDC_OPER_STATIC", "Призначення колії за характером операцій", '"');
        auto* g = new QGridLayout(group);
        g->addWidget(Label("1059", "IDC_TYPE_OPER_STATIC", "Типи операцій на колії:", '"'), 0, 0);
        m_types = new QTreeWidget;
        m_types->setObjectName("1057");
        m_types->setRootIsDecorated(false);
        m_types->setColumnCount(1);
        m_types->setHeaderLabels({LangOr(sheet.m_app, "//CONTROL[@NAME='IDC_TYPE_OPER_HEAD']",
                                         QStringLiteral("Колія призначена для"))});
        g->addWidget(m_types, 1, 0);
        g->addWidget(Label("1060", "IDC_OBJ_OPER_STATIC", "Об'єкти операцій на колії:", '"'), 0, 1);
        m_objects = new QListWidget;
        m_objects->setObjectName("1058");
        g->addWidget(m_objects, 1, 1);
        g->addWidget(Label("1061", "IDC_NAPR_STATIC", "Напрямки:", '"'), 0, 2);
        m_directions = new QListWidget;
        m_directions->setObjectName("1062");
        g->addWidget(m_directions, 1, 2);
        g->addWidget(Label("1122", "IDC_NAZN_FOR_STATIC", "Колія призначена для:", '"'), 2, 0, 1, 3);
        m_text = new QPlainTextEdit;
        m_text->setObjectName("1014");
        m_text->setTabChangesFocus(true);
        g->addWidget(m_text, 3, 0, 1, 3);
        auto* clear = new QPushButton(Text("IDC_CLEAR_BUTTON", "Очистити", '"'));
        clear->setObjectName("1063");
        m_clear = clear;
        g->addWidget(clear, 4, 2, Qt::AlignRight);
        // The lists take twice the height of the text, and the direction column gets no share of
        // spare width.
        g->setRowStretch(1, 2);
        g->setRowStretch(3, 1);
        // The objects carry the longest texts of the three lists.
        g->setColumnStretch(0, 2);
        g->setColumnStretch(1, 3);
        g->setColumnStretch(2, 0);
        layout->addWidget(group);
        SetFonts({});

        CYardbookApp& app = sheet.m_app;
        ListSource types;
        types.dictionary = "dic_TRACK_OPERATION";
        // Items whose CODE_OBJ is 0 or below are left out.
        types.path = "//ITEM[number(@CODE_OBJ) > 0]";
        for (const ListEntry& e : ListEntries(app, types))
            new QTreeWidgetItem(m_types, QStringList{vandrel::Q(e.text)});
        // The objects source copies the types source, path included, and changes only the
        // dictionary.
        ListSource objects = types;
        objects.dictionary = "dic_TRACK_OPERATION_OBJECT";
        for (const ListEntry& e : ListEntries(app, objects)) m_objects->addItem(vandrel::Q(e.text));
        // The direction values are all 0 and unused: only their texts are inserted.
        for (const ListEntry& e : LanguageEntries(app, {{"//CONTROL[@NAME='dlg_NAPR_CHETN_ITEM']", 0},
                                                        {"//CONTROL[@NAME='dlg_NAPR_NECHETN_ITEM']", 0},
                                                        {"//CONTROL[@NAME='dlg_NAPR_OBA_ITEM']", 0}}))
            m_directions->addItem(vandrel::Q(e.text));
        // The directions are short: their list is as wide as they are.
        m_directions->setFixedWidth(m_directions->sizeHintForColumn(0) + 2 * m_directions->frameWidth() + 8);
        // Text typed earlier comes back unchanged, and the lists only add to it.
        m_text->setPlainText(vandrel::Q(sheet.m_record.operationText));

        // Only a double click adds an entry to the text. An item view also
        // activates its entry on Enter, which then goes on to the sheet as
        // its Save, and in some styles on a single click: an entry added
        // that way would reach the act unnoticed.
        connect(m_types, &QTreeWidget::itemDoubleClicked, this,
                [this](QTreeWidgetItem* item) { Insert(item->text(0) + QStringLiteral(", ")); });
        connect(m_objects, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { Insert(item->text() + QStringLiteral(", ")); });
        connect(m_directions, &QListWidget::itemDoubleClicked, this,
                [this](QListWidgetItem* item) { Insert(item->text() + QStringLiteral(" ")); });
        // Clear empties the whole text, including anything loaded from the record.
        connect(clear, &QPushButton::clicked, m_text, &QPlainTextEdit::clear);
    }

    // The text goes in at the insertion point, replacing nothing.
    void Insert(const QString& text) {
        QTextCursor cursor = m_text->textCursor();
        // Setting the cursor to its own position drops the anchor, so a selection is kept and the
        // text goes in at the cursor.
        cursor.setPosition(cursor.position());
        cursor.insertText(text);
        m_text->setTextCursor(cursor);
        m_text->ensureCursorVisible();
    }

    // Only the text is stored, trimmed.
    void Store(CTrackInfo& r) override { r.operationText = TrimWhite(vandrel::S(m_text->toPlainText())); }
    std::vector<QWidget*> TabChain() const override { return {m_types, m_objects, m_directions, m_text, m_clear}; }

private:
    QPushButton* m_clear;
    QTreeWidget* m_types;
    QListWidget* m_objects;
    QListWidget* m_directions;
    QPlainTextEdit* m_text;
};

// --- page 3: other characteristics ---------------------------------------------------

class CTrackOtherPage : public CTrackPage {
public:
    explicit CTrackOtherPage(CTrackPropertySheet& sheet) : CTrackPage(sheet, "dlg_EDIT_OTHER_TRACK_PROP") {
        const CTrackInfo& r = sheet.m_record;
        auto* layout = new QGridLayout(this);
        // The metre labels take no language lookup.
        const auto metres = [this](const char* id) { return Label(id, nullptr, "м"); };

        auto* length = Group("1064", "IDC_LEN_STATIC", "Довжина колії");
        auto* lg = new QGridLayout(length);
        lg->addWidget(Label("1065", "IDC_LINIT_STATIC", "Між граничними стовпчиками:"), 0, 0);
        m_limit = Edit("1066", true);
        lg->addWidget(m_limit, 0, 1);
        lg->addWidget(metres("1113"), 0, 2);
        auto* useful = Group("1120", "IDC_POLEZN_STATIC", "Корисна");
        auto* ug = new QGridLayout(useful);
        ug->addWidget(Label("1067", "IDC_POLEZN_LEN_ODD_STATIC", "у непарному напрямку:"), 0, 0);
        m_lenOdd = Edit("1068", true);
        ug->addWidget(m_lenOdd, 0, 1);
        ug->addWidget(metres("1114"), 0, 2);
        ug->addWidget(Label("1069", "IDC_POLEZN_LEN_EVEN_STATIC", "у парному напрямку:"), 1, 0);
        m_lenEven = Edit("1070", true);
        ug->addWidget(m_lenEven, 1, 1);
        ug->addWidget(metres("1115"), 1, 2);
        lg->addWidget(useful, 1, 0, 1, 3);
        layout->addWidget(length, 0, 0);

        auto* capacity = Group("1071", "IDC_CAPACITY_STATIC", "Місткість колії");
        auto* cg = new QGridLayout(capacity);
        cg->addWidget(Label("1076", "IDC_ROD_VAG_STATIC", "в"), 0, 0);
        m_vagon = Combo("1077", false);
        cg->addWidget(m_vagon, 0, 1);
        cg->addWidget(Label("1072", "IDC_CAPACITY_ODD_STATIC", "у непарному напрямку:"), 1, 0);
        m_capOdd = Edit("1073", true);
        cg->addWidget(m_capOdd, 1, 1);
        cg->addWidget(Label("1074", "IDC_CAPACITY_EVEN_STATIC", "у парному напрямку:"), 2, 0);
        m_capEven = Edit("1075", true);
        cg->addWidget(m_capEven, 2, 1);
        layout->addWidget(capacity, 0, 1);

        auto* avg = Group("1078", "IDC_GRADIENT_STATIC", "Приведений ухил");
        auto* ag = new QGridLayout(avg);
        ag->addWidget(Label("1079", "IDC_GRAD_VALUE_STATIC", "Величина:"), 0, 0);
        m_avg = Edit("1080", false);
        ag->addWidget(m_avg, 0, 1);
        // The unit text comes only from the language; its built-in text is empty.
        ag->addWidget(Label("1121", "PERMIL", ""), 0, 2);
        ag->addWidget(Label("1061", "IDC_NAPR_STATIC", "Напрямок спуску:"), 1, 0);
        m_avgNapr = Shown("1006");
        ag->addWidget(m_avgNapr, 1, 1);
        auto* avgButton = new QPushButton(QStringLiteral("..."));
        avgButton->setObjectName("1125");
        m_avgButton = avgButton;
        ag->addWidget(avgButton, 1, 2);
        layout->addWidget(avg, 1, 0);

        auto* max = Group("1082", "IDC_MAX_GRAD_STATIC", "Ухил макс. за крутизною елементу ");
        auto* mg = new QGridLayout(max);
        mg->addWidget(Label("1083", "IDC_MAX_GRAD_VAL_STATIC", "Величина:"), 0, 0);
        m_max = Edit("1084", false);
        mg->addWidget(m_max, 0, 1);
        mg->addWidget(Label("1122", "PERMIL", ""), 0, 2);
        mg->addWidget(Label("1085", "IDC_MAX_GRAD_LEN_STATIC", "Довжина:"), 1, 0);
        m_maxLength = Edit("1086", true);
        mg->addWidget(m_maxLength, 1, 1);
        mg->addWidget(metres("1116"), 1, 2);
        mg->addWidget(Label("1087", "IDC_MAX_GRAD_NAPR_STATIC", "Напрямок спуску:"), 2, 0);
        m_maxNapr = Shown("1010");
        mg->addWidget(m_maxNapr, 2, 1);
        auto* maxButton = new QPushButton(QStringLiteral("..."));
        maxButton->setObjectName("1126");
        m_maxButton = maxButton;
        mg->addWidget(maxButton, 2, 2);
        layout->addWidget(max, 1, 1);

        auto* have = Group("1089", "IDC_NALICHIE_STATIC", "Наявність на колії");
        auto* hg = new QGridLayout(have);
        auto* insulation = Group("1090", "IDC_NAL_ELECTR_IZOL_STATIC", "електричної ізоляції");
        m_insulation = Combo("1091", false);
        (new QVBoxLayout(insulation))->addWidget(m_insulation);
        hg->addWidget(insulation, 0, 0);
        auto* coding = Group("1098", "IDC_NAL_USTR_CODE_STATIC", "пристроїв кодування колій");
        m_als = Combo("1100", false);
        (new QVBoxLayout(coding))->addWidget(m_als);
        hg->addWidget(coding, 0, 1);
        auto* contact = Group("1092", "IDC_NAL_CONTACT_STATIC", "контактної мережі");
        auto* kg = new QGridLayout(contact);
        m_contact = Combo("1093", false);
        kg->addWidget(m_contact, 0, 0, 1, 2);
        auto* distance = Group("1094", "IDC_LEN_CONTACT_STATIC", "від граничного стовпчика:");
        auto* dg = new QGridLayout(distance);
        m_distOdd = Edit("1095", true);
        dg->addWidget(m_distOdd, 0, 0);
        dg->addWidget(Label("1119", "IDC_M_ODD_STATIC", "м"), 0, 1);
        m_sideOdd = Combo("1127", true);
        dg->addWidget(m_sideOdd, 0, 2);
        m_distEven = Edit("1096", true);
        dg->addWidget(m_distEven, 1, 0);
        dg->addWidget(Label("1123", "IDC_M_EVEN_STATIC", "м"), 1, 1);
        m_sideEven = Combo("1128", true);
        dg->addWidget(m_sideEven, 1, 2);
        dg->setColumnStretch(2, 1);
        kg->addWidget(distance, 1, 0, 1, 2);
        hg->addWidget(contact, 1, 0, 1, 2);
        layout->addWidget(have, 2, 0, 1, 2);
        layout->setRowStretch(3, 1);
        layout->setColumnStretch(0, 1);
        layout->setColumnStretch(1, 1);
        // The buttons are just wide enough for their three dots, and the descent fields start at
        // 24 average characters wide.
        for (QPushButton* b : {avgButton, maxButton}) b->setFixedWidth(b->fontMetrics().horizontalAdvance("...") + 16);
        for (QLineEdit* e : {m_avgNapr, m_maxNapr}) e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 24);
        SetFonts({});

        // The lists, each with its preselection, in this order.
        CYardbookApp& app = sheet.m_app;
        // Combo items carry their dictionary value as data. A preselected value that is not found
        // gives index -1, and nullopt also leaves the combo with no selection. For example, the
        // wagon combo preselects value 1 when the list has it.
        const auto fill = [&app](QComboBox* combo, const char* dictionary, const char* path, const char* child,
                                 bool keepEmpty, std::optional<int> preselected) {
            ListSource source;
            source.dictionary = dictionary;
            source.path = path;
            source.textChild = child;
            source.keepEmptyText = keepEmpty;
            for (const ListEntry& e : ListEntries(app, source)) combo->addItem(vandrel::Q(e.text), e.value);
            combo->setCurrentIndex(preselected ? combo->findData(*preselected) : -1);
        };
        fill(m_vagon, "dic_VAGON", "//ITEM[number(@CODE_OBJ) > 0]", "NAME_PREDL", false, 1);
        fill(m_insulation, "dic_TRACK_HAVE_INSULATION", "//ITEM", "NAME", false, 0);
        fill(m_contact, "dic_TRACK_HAVE_CONTACT", "//ITEM", "NAME", false, 0);
        // The side combos are editable and keep entries with empty text; they have no
        // preselection.
        fill(m_sideOdd, "dic_TRACK_CONTACT_SIDE", "//ITEM", "NAME", true, std::nullopt);
        fill(m_sideEven, "dic_TRACK_CONTACT_SIDE", "//ITEM", "NAME", true, std::nullopt);
        fill(m_als, "dic_TRACK_HAVE_ALS", "//ITEM", "NAME", false, 0);

        // Capacities show only positive values, while the other fields show any nonzero value. A
        // lengthOdd of -5 shows "-5", but a capacityOdd of -5 leaves the field empty.
        const auto put = [](QLineEdit* edit, int value, bool positiveOnly) {
            if (positiveOnly ? value > 0 : value != 0) edit->setText(Number(value));
        };
        put(m_limit, r.lengthLimit, false);
        put(m_lenOdd, r.lengthOdd, false);
        put(m_lenEven, r.lengthEven, false);
        put(m_maxLength, r.maxGradientLength, false);
        put(m_distOdd, r.contactDistanceOdd, false);
        put(m_distEven, r.contactDistanceEven, false);
        put(m_capOdd, r.capacityOdd, true);
        put(m_capEven, r.capacityEven, true);
        // A negative or unlisted value keeps the preselection from fill: a vagonCodeRef of -1
        // leaves value 1 selected.
        const auto select = [](QComboBox* combo, int value) {
            if (value < 0) return;
            const int index = combo->findData(value);
            if (index >= 0) combo->setCurrentIndex(index);
        };
        select(m_vagon, r.vagonCodeRef);
        select(m_insulation, r.haveInsulationCodeRef);
        select(m_contact, r.haveContactCodeRef);
        select(m_als, r.haveAlsCodeRef);
        const auto gradient = [](QLineEdit* edit, double value) {
            // A zero gradient leaves the field empty; any other value goes through DisplayGradient
            // and is shown with one decimal.
            if (value != 0.0) edit->setText(vandrel::Q(vandrel::number::Fixed(DisplayGradient(value), 1)));
        };
        gradient(m_avg, r.avgGradientValue);
        gradient(m_max, r.maxGradientValue);
        ShowDescent(m_avgNapr,
                    vandrel::Q(CTrackPropertySheet::DescentText(app, r.avgGradientPeregonCodeRef, r.avgGradientSide)));
        ShowDescent(m_maxNapr,
                    vandrel::Q(CTrackPropertySheet::DescentText(app, r.maxGradientPeregonCodeRef, r.maxGradientSide)));
        // The saved side goes in as edit text, so it shows even when the dictionary lacks it.
        if (!r.contactNaprOdd.empty()) m_sideOdd->setEditText(vandrel::Q(r.contactNaprOdd));
        if (!r.contactNaprEven.empty()) m_sideEven->setEditText(vandrel::Q(r.contactNaprEven));
        // The enablement is applied once to the loaded values, before the connections below keep
        // it current.
        ApplyContactRule();

        for (QLineEdit* edit : {m_avg, m_max})
            connect(edit, &QLineEdit::textChanged, this, [edit] {
                const QString filtered = vandrel::Q(FilterDecimal(vandrel::S(edit->text())));
                // setText emits textChanged again, but the second pass finds the text already
                // filtered and stops.
                if (filtered != edit->text()) edit->setText(filtered);  // the insertion point goes to the end
            });
        connect(m_contact, &QComboBox::currentIndexChanged, this, [this] {
            // With no contact network, the distances and sides are emptied. Clearing the distances
            // also empties the sides through their own connections.
            if (m_contact->currentIndex() < 0 || m_contact->currentData().toInt() <= 0) {
                for (QLineEdit* edit : {m_distOdd, m_distEven}) edit->clear();
                for (QComboBox* side : {m_sideOdd, m_sideEven}) Empty(side);
            }
            ApplyContactRule();
        });
        for (auto [edit, side] : {std::pair{m_distOdd, m_sideOdd}, std::pair{m_distEven, m_sideEven}})
            connect(edit, &QLineEdit::textChanged, this, [this, edit, side] {
                // A distance that is not positive cannot keep a side; the side is emptied and then
                // disabled by the rule.
                if (!Positive(edit)) Empty(side);
                ApplyContactRule();
            });
        // The chosen peregon and side go straight into the sheet's copy of the record, not into a
        // control that Store reads.
        connect(avgButton, &QPushButton::clicked, this, [this] {
            ChooseDescent(m_sheet.m_record.avgGradientPeregonCodeRef, m_sheet.m_record.avgGradientSide, m_avgNapr);
        });
        connect(maxButton, &QPushButton::clicked, this, [this] {
            ChooseDescent(m_sheet.m_record.maxGradientPeregonCodeRef, m_sheet.m_record.maxGradientSide, m_maxNapr);
        });
    }

    void Store(CTrackInfo& r) override {
        // Store does not touch the descent codes and sides: ChooseDescent has already written
        // them.
        r.lengthLimit = IntegerOf(m_limit);
        r.lengthOdd = IntegerOf(m_lenOdd);
        r.lengthEven = IntegerOf(m_lenEven);
        r.capacityOdd = IntegerOf(m_capOdd);
        r.capacityEven = IntegerOf(m_capEven);
        r.maxGradientLength = IntegerOf(m_maxLength);
        r.contactDistanceOdd = IntegerOf(m_distOdd);
        r.contactDistanceEven = IntegerOf(m_distEven);
        r.avgGradientValue = GradientOf(m_avg);
        r.maxGradientValue = GradientOf(m_max);
        // A combo with no selection stores 0.
        r.vagonCodeRef = ValueOf(m_vagon);
        r.haveInsulationCodeRef = ValueOf(m_insulation);
        r.haveContactCodeRef = ValueOf(m_contact);
        r.haveAlsCodeRef = ValueOf(m_als);
        // The sides are editable, so their typed text is stored, trimmed.
        r.contactNaprOdd = TrimWhite(vandrel::S(m_sideOdd->currentText()));
        r.contactNaprEven = TrimWhite(vandrel::S(m_sideEven->currentText()));
    }
    // Row by row as the groups stand: lengths and capacity, the two
    // gradients, then what the track has.
    std::vector<QWidget*> TabChain() const override {
        return {m_limit,      m_lenOdd,  m_lenEven, m_vagon,   m_capOdd,    m_capEven,   m_avg,
                m_avgNapr,    m_avgButton, m_max,   m_maxLength, m_maxNapr, m_maxButton, m_insulation,
                m_als,        m_contact, m_distOdd, m_sideOdd, m_distEven,  m_sideEven};
    }

private:
    static QComboBox* Combo(const char* id, bool editable) {
        auto* combo = new QComboBox;
        combo->setObjectName(id);
        combo->setEditable(editable);
        // NoInsert keeps typed text out of the item list, so the list stays the dictionary's.
        if (editable) combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    static QLineEdit* Shown(const char* id) {
        auto* edit = new QLineEdit;
        edit->setObjectName(id);
        // These fields are read-only; only the button next to each one changes its text.
        edit->setReadOnly(true);
        edit->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 230); }"));
        return edit;
    }
    // A descent is read from its start ("в бік непарної горловини"), and the
    // field grows to show it whole as far as the page allows.
    static void ShowDescent(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        // Position 0 keeps the start visible. The width only grows, and to at most 420 px.
        edit->setCursorPosition(0);
        const int needed = edit->fontMetrics().horizontalAdvance(text) + 16;
        if (needed > edit->minimumWidth()) edit->setMinimumWidth(std::min(needed, 420));
    }
    static void Empty(QComboBox* side) {
        // Both the selection and any typed text go.
        side->setCurrentIndex(-1);
        side->clearEditText();
    }
    static bool Positive(const QLineEdit* edit) {
        // A blank or non-numeric field counts as not positive.
        const auto value = vandrel::number::ParseInteger(TrimWhite(vandrel::S(edit->text())));
        return value && *value > 0;
    }
    // Index -1 means no selection, and maps to 0.
    static int ValueOf(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt(); }
    static double GradientOf(const QLineEdit* edit) {
        // Text that does not parse stores 0.0.
        return vandrel::number::ParseDouble(vandrel::S(edit->text())).value_or(0.0);
    }

    void ApplyContactRule() {
        // The distances are enabled only with a contact value of 1 or more, and each side only
        // while its distance is positive. With contact 1, odd "0" and even "15", the odd side is
        // disabled and the even side enabled.
        const bool contact = m_contact->currentIndex() >= 0 && m_contact->currentData().toInt() >= 1;
        m_distOdd->setEnabled(contact);
        m_distEven->setEnabled(contact);
        m_sideOdd->setEnabled(contact && Positive(m_distOdd));
        m_sideEven->setEnabled(contact && Positive(m_distEven));
    }

    void ChooseDescent(int& peregonCode, std::string& side, QLineEdit* shown) {
        // The dialog opens on the current peregon and side, and the record changes only on
        // acceptance.
        CDlgNapr dialog(m_sheet.m_app, peregonCode, side, this);
        if (m_sheet.m_exec(dialog) != QDialog::Accepted) return;
        const DescentChoice choice = dialog.Choice();
        peregonCode = choice.peregonCode;
        const std::string text = TrimWhite(choice.text);
        ShowDescent(shown, vandrel::Q(text));
        // The side text is kept only for an "other" choice that is not "---"; otherwise it is
        // emptied, and DescentText then shows the peregon's name instead.
        side = choice.other && text != "---" ? text : std::string();
    }

    QLineEdit *m_limit, *m_lenOdd, *m_lenEven, *m_capOdd, *m_capEven, *m_avg, *m_max, *m_maxLength;
    QLineEdit *m_avgNapr, *m_maxNapr, *m_distOdd, *m_distEven;
    QComboBox *m_vagon, *m_insulation, *m_contact, *m_sideOdd, *m_sideEven, *m_als;
    QPushButton *m_avgButton, *m_maxButton;
};

// --- the sheet ---------------------------------------------------------------------------

CTrackPropertySheet::CTrackPropertySheet(CYardbookApp& app, const QString& caption, const CTrackInfo& record,
                                         std::function<int(QDialog&)> exec, QWidget* parent)
    : QDialog(parent), m_app(app), m_record(record), m_exec(std::move(exec)) {
    // The tabs start as empty holders, and ShowPage fills each one when it is first shown.
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget;
    const std::pair<const char*, const char*> titles[] = {
        {"//FORM[@NAME='dlg_EDIT_MAIN_TRACK_PROP']/CAPTION", "Основні характеристики колії"},
        {"//FORM[@NAME='dlg_EDIT_CHAR_TRACK_PROP']/CAPTION", "Призначення колії за характером операцій"},
        {"//FORM[@NAME='dlg_EDIT_OTHER_TRACK_PROP']/CAPTION", "`"}};
    for (const auto& [tail, own] : titles) {
        auto* holder = new QWidget;
        auto* l = new QVBoxLayout(holder);
        l->setContentsMargins(0, 0, 0, 0);
        m_tabs->addTab(holder, LangOr(app, tail, QString::fromUtf8(own)));
    }
    layout->addWidget(m_tabs);
    const OkCancel buttons = AddOkCancel(*this, *layout, app, 10);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    // ShowPage(0) is called directly because the first tab is already current when the connection
    // is made, so no change signal builds it.
    connect(m_tabs, &QTabWidget::currentChanged, this, &CTrackPropertySheet::ShowPage);
    ShowPage(0);
    // The number is typed first.
    static_cast<CTrackMainPage*>(m_pages[0])->NumberField()->setFocus();
    resize(900, 560);
}

CTrackPropertySheet::~CTrackPropertySheet() = default;

// A page counts as shown once it has been built, even when another tab is current.
bool CTrackPropertySheet::PageShown(int index) const { return index >= 0 && index < 3 && m_pages[index]; }

void CTrackPropertySheet::ShowPage(int index) {
    // An out-of-range or already built index does nothing, so each page is built only once.
    if (index < 0 || index >= 3 || m_pages[index]) return;
    CTrackPage* page = nullptr;
    switch (index) {
        case 0: page = new CTrackMainPage(*this); break;
        case 1: page = new CTrackCharPage(*this); break;
        default: page = new CTrackOtherPage(*this); break;
    }
    m_pages[index] = page;
    m_tabs->widget(index)->layout()->addWidget(page);
    page->show();
    // The main page decides OK, so its arrival sets OK's state for the first time.
    if (index == 0) UpdateOk();
    // A page built later comes between the tabs and the buttons.
    std::vector<QWidget*> chain{m_tabs->tabBar()};
    // The chain is the tab bar, then the built pages' controls in page order, then OK and Cancel;
    // a page built later takes its place by index.
    for (const CTrackPage* p : m_pages)
        if (p) for (QWidget* w : p->TabChain()) chain.push_back(w);
    chain.push_back(m_ok);
    chain.push_back(m_cancel);
    ChainTabOrder(chain);
    // The page was empty when the tabs changed over, so a focus that was on
    // the page before went nowhere useful: it goes to the page's first
    // control, as with a page that was there all along. On the tabs or the
    // buttons it stays.
    const QWidget* focus = focusWidget();
    const bool kept = focus && focus->isVisible() &&
                      (focus == m_tabs->tabBar() || focus == m_ok || focus == m_cancel);
    // While the sheet is not yet visible, as during construction, the focus is left to the
    // constructor.
    if (isVisible() && !kept) page->TabChain().front()->setFocus(Qt::TabFocusReason);
}

void CTrackPropertySheet::UpdateOk() {
    // Before the main page exists the cast gives null, and OK stays disabled.
    const auto* main = static_cast<const CTrackMainPage*>(m_pages[0]);
    m_ok->setEnabled(main && main->Valid());
}

void CTrackPropertySheet::accept() {
    // Pages are stored in index order; a page never opened leaves its fields as they were loaded.
    for (CTrackPage* page : m_pages)
        if (page) page->Store(m_record);
    QDialog::accept();
}

std::string CTrackPropertySheet::DescentText(CYardbookApp& app, int peregonCode, const std::string& side) {
    // Without a peregon the side text is the description, returned as it is: code 0 with side "x"
    // gives "x".
    if (peregonCode < 1) return side;
    const vandrel::SharedDoc list =
        app.ListDocument("", "EDITOR/Yardbook_PEREGON", {}, {}, MissingFile::Silent);
    // A missing peregon list shows "---".
    if (!list) return "---";
    return app.LangChildText(
        vandrel::SelectFirst(list.get(), "//ITEM[number(@CODE_OBJ)=" + std::to_string(peregonCode) + "]/NAME"));
}

}  // namespace yardbook::ui
