/*
 * Builds the input dialog of a table field and checks what is typed into it. The constructor fills
 * the box from the unit's text and the labels from the field's before and after texts. It puts
 * row, column and short help in the status bar, and it caps the length when the field has a
 * maximum. Accept passes the text through CheckInput and writes into the unit only an accepted
 * result. SetPaste keeps the paste button enabled only while the clipboard holds text; it runs on
 * every clipboard change and after cut or copy.
 */
#include "frm_INPUT.h"

#include "Images.h"
#include "WindowParts.h"
#include "Number.h"
#include "cls_COLUMN.h"
#include "cls_ITEM.h"
#include "cls_ROW.h"
#include "pub_CONV.h"
#include "pub_LANG.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace actwriter {

using vandrel::Q;
using vandrel::S;

namespace {

// Day, month and year with ".", "/" or "-" between them (a two-digit year
// is of this century), or an ISO date.
std::optional<QDate> ParseDate(const QString& text) {
    const QString t = text.trimmed();
    // The patterns are static, so they are compiled once for all calls.
    static const QRegularExpression dmy(QStringLiteral(R"(^(\d{1,2})[./-](\d{1,2})[./-](\d{2}|\d{4})$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})$)"));
    QDate date;
    // The ISO form is tried first; a four-digit first group cannot match the day-month-year
    // pattern anyway.
    if (auto m = iso.match(t); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else if (auto m2 = dmy.match(t); m2.hasMatch()) {
        int year = m2.captured(3).toInt();
        // A two-digit year gets 2000 added, so "25" becomes the year 2025.
        if (m2.captured(3).size() == 2) year += 2000;
        // The first group is the day and the second the month.
        date = QDate(year, m2.captured(2).toInt(), m2.captured(1).toInt());
    }
    // No match, or a day or month out of range, leaves the QDate invalid, and the result is
    // nullopt.
    if (!date.isValid()) return std::nullopt;
    return date;
}

}  // namespace

InputResult CheckInput(const cls_FIELD& field, const std::string& typed) {
    InputResult result;
    // Empty input is accepted as is, with an empty text, and skips all normalising.
    if (typed.empty()) return result;
    std::string text = typed;
    const std::string type = field.DataType();
    if (type == "NUMERIC") {
        // The decimal keys are normalised before parsing, and the normalised text is what gets
        // stored.
        text = pub_CONV::NormalizeDecimalKeys(text);
        // On a failed check the typed text comes back unchanged.
        if (!vandrel::number::ParseDouble(text)) return {InputCheck::NotNumber, typed};
    } else if (type == "DATE") {
        const auto date = ParseDate(Q(text));
        if (!date) return {InputCheck::NotDate, typed};
        // With a FORMAT, the stored text is the parsed date written through QDate::toString in
        // that format; without one the typed text is kept.
        if (!field.DataFormat().empty()) text = S(date->toString(Q(field.DataFormat())));
    }
    // Spacing is normalised on every accepted non-empty text, numbers and dates included.
    result.text = pub_CONV::NormalizeSpacing(text);
    return result;
}

frm_INPUT::frm_INPUT(cls_UNIT& unit, int row, int column, QWidget* parent) : QDialog(parent), m_unit(unit) {
    setObjectName(QStringLiteral("frm_INPUT"));
    auto* layout = new QVBoxLayout(this);
    m_tbr = new QToolBar(this);
    m_tbr->setObjectName(QStringLiteral("tbr"));
    QAction* cut = actwriter::AddKeyedButton(m_tbr, "Cut");
    QAction* copy = actwriter::AddKeyedButton(m_tbr, "Copy");
    QAction* paste = actwriter::AddKeyedButton(m_tbr, "Paste");
    layout->addWidget(m_tbr);
    m_before = new QLabel(this);
    m_before->setObjectName(QStringLiteral("lbl_BEFORE"));
    m_before->setProperty("image", true);  // filled from the field, not the language file
    layout->addWidget(m_before);
    m_tbx = new QPlainTextEdit(this);
    m_tbx->setObjectName(QStringLiteral("tbx_TEXT"));
    m_tbx->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(m_tbx, 1);
    m_after = new QLabel(this);
    m_after->setObjectName(QStringLiteral("lbl_AFTER"));
    m_after->setProperty("image", true);
    layout->addWidget(m_after);
    QPushButton* ok = actwriter::AddDialogButtons(this, layout, false).ok;
    auto* stb = new vandrel::StatusBar(5, this);
    stb->setObjectName(QStringLiteral("stb"));
    layout->addWidget(stb);
    vandrel::ApplyFormTexts(this, m_form.Name());

    const cls_FIELD& field = *unit.Field();
    // The labels are filled after ApplyFormTexts, so the field's texts are the ones that stay.
    actwriter::SetDividerLabel(m_before, field.TextBefore());
    actwriter::SetDividerLabel(m_after, field.TextAfter());
    // A maximum of 0 or less means no limit.
    if (field.MaxLength() > 0) {
        const int limit = field.MaxLength();
        connect(m_tbx, &QPlainTextEdit::textChanged, this, [this, limit] {
            const QString t = m_tbx->toPlainText();
            if (t.size() <= limit) return;
            // Pasting 15 characters under a limit of 10 keeps the first 10. setPlainText fires
            // textChanged again, which then returns at the size check.
            m_tbx->setPlainText(t.left(limit));
            m_tbx->moveCursor(QTextCursor::End);
        });
    }
    // The box takes the column's textbox alignment: centred, or left for anything else.
    const auto align = field.ParentColumn()->TextboxAlign() == cls_COLUMN::Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    QTextOption option = m_tbx->document()->defaultTextOption();
    option.setAlignment(align);
    m_tbx->document()->setDefaultTextOption(option);
    // The unit's text is converted into the form shown on screen before it goes into the box.
    m_tbx->setPlainText(vandrel::StoredText(actwriter::ToStore(unit.Text())));
    m_tbx->moveCursor(QTextCursor::End);
    stb->SetPanelText(2, QString::number(row));
    stb->SetPanelText(4, QString::number(column));
    stb->SetPanelText(5, Q(field.ShortHelp()));

    // After cut or copy the clipboard changes, and SetPaste checks it again at once.
    connect(cut, &QAction::triggered, m_tbx, [this] { m_tbx->cut(); SetPaste(); });
    connect(copy, &QAction::triggered, m_tbx, [this] { m_tbx->copy(); SetPaste(); });
    connect(paste, &QAction::triggered, m_tbx, &QPlainTextEdit::paste);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &frm_INPUT::SetPaste);
    connect(ok, &QPushButton::clicked, this, &frm_INPUT::Accept);
    SetPaste();
    // Half the screen's width, and a quarter of its height but at least 220 pixels.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().width() / 2, std::max(220, screen->availableGeometry().height() / 4));
    m_tbx->setFocus();
}

void frm_INPUT::SetPaste() {
    // The paste button is found by the "key" property that AddKeyedButton stores.
    for (QAction* a : m_tbr->actions())
        if (a->property("key").toString() == QLatin1String("Paste"))
            a->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
}

void frm_INPUT::Accept() {
    // The box's line breaks are LF; the model keeps CR LF.
    const std::string typed = actwriter::WithLineBreaks(actwriter::ToStore(S(m_tbx->toPlainText())));
    const auto result = actwriter::CheckInput(*m_unit.Field(), typed);
    if (result.check != actwriter::InputCheck::Accepted) {
        // NotNumber shows message 1 and NotDate message 2; the text stays as typed for correction.
        pub_LANG::ShowMessage(result.check == actwriter::InputCheck::NotNumber ? 1 : 2);
        m_tbx->setFocus();
        return;
    }
    // The unit changes only after the check has passed.
    m_unit.SetText(result.text);
    accept();
}

}  // namespace actwriter
