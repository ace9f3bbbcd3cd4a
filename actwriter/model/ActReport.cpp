/*
 * Copies an act into plain ReportAct and ReportItem values and writes them out as tab-separated
 * text or as a JSON array. ReadAct must run first. It loads the template and walks the items from
 * 1 in order. It loads each item's table and text data only long enough to copy the cell and field
 * texts, then closes the template. ActAsText and ActsAsJson work on those copies alone.
 */
#include "ActReport.h"

#include "Text.h"
#include "cls_COLUMN.h"
#include "cls_ROW.h"
#include "cls_TEXT.h"
#include "cls_TRA.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace actwriter {

namespace {

std::string OneLine(std::string s) {
    // CRLF is replaced before a bare LF, so "a\r\nb" becomes "a / b"; replacing "\n" first would
    // leave the "\r" behind.
    vandrel::ReplaceAll(s, "\r\n", " / ");
    vandrel::ReplaceAll(s, "\n", " / ");
    // Tabs become blanks because tabs separate the cells in the text output.
    vandrel::ReplaceAll(s, "\t", " ");
    return s;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Heading breaks out of the switch to the final return, which also covers any value outside the
// named cases.
const char* TypeName(cls_ITEM::Type type) {
    switch (type) {
        case cls_ITEM::Type::Text: return "text";
        case cls_ITEM::Type::Table: return "table";
        case cls_ITEM::Type::Title: return "title";
        case cls_ITEM::Type::Heading: break;
    }
    return "heading";
}

}  // namespace

ReportAct ReadAct(cls_TRA& act) {
    ReportAct report;
    report.id = act.ID();
    report.tid = act.TID();
    report.nameFull = act.NameFull();
    report.dateUpdate = act.DateUpdate();
    report.du41a = act.DU41A();
    // When load_DOT fails, only the header fields are filled, no items are read and close_DOT is
    // not called.
    report.templateFound = act.load_DOT();
    if (!report.templateFound) return report;
    const cls_ITEMs* items = act.ITEMs();
    for (int i = 1; i <= items->Count(); ++i) {
        cls_ITEM* item = items->Item(i);
        ReportItem out;
        out.code = item->Code();
        out.num = item->Num();
        out.name = item->Text();
        out.type = item->ItemType();
        // Each load is followed by its unload right after the copy, so table or text data is held
        // for one item at a time.
        if (item->LoadTableData()) {
            const cls_ROWs* rows = item->Rows();
            for (int r = 1; r <= rows->Count(); ++r) {
                std::vector<std::string> cells;
                const cls_ROW* row = rows->Item(r);
                // Cells are copied in column order from 1, using each row's own count, so rows of
                // one item may differ in length.
                for (int c = 1; c <= row->Count(); ++c) cells.push_back(row->Cell(c)->Text(false));
                out.rows.push_back(std::move(cells));
            }
            item->UnloadTableData();
        }
        if (item->LoadTextData()) {
            const cls_TEXTs* texts = item->TextFields();
            for (int t = 1; t <= texts->Count(); ++t) out.texts.push_back(texts->Item(t)->Text());
            item->UnloadTextData();
        }
        report.items.push_back(std::move(out));
    }
    act.close_DOT();
    return report;
}

std::string ActAsText(const ReportAct& act) {
    std::string out = act.id + "\t" + act.nameFull + "\t" + act.dateUpdate + "\n";
    for (const ReportItem& item : act.items) {
        // num already ends in a blank, or is empty when hidden, so it is joined straight to the
        // name: "3.4.1 " and "Name" give "3.4.1 Name".
        out += item.code + "\t" + item.num + item.name + "\n";
        for (const auto& row : item.rows) {
            std::string line = "\t";
            // The leading tab indents the row under its item, and each later cell adds a tab
            // before it: cells a, b give "\ta\tb".
            for (std::size_t c = 0; c < row.size(); ++c) line += (c ? "\t" : "") + OneLine(row[c]);
            out += line + "\n";
        }
        for (const std::string& text : item.texts)
            if (!text.empty()) out += "\t" + OneLine(text) + "\n";
    }
    return out;
}

std::string ActsAsJson(const std::vector<ReportAct>& acts) {
    QJsonArray list;
    for (const ReportAct& act : acts) {
        QJsonArray items;
        for (const ReportItem& item : act.items) {
            QJsonArray rows;
            for (const auto& row : item.rows) {
                QJsonArray cells;
                for (const std::string& cell : row) cells.append(Q(cell));
                rows.append(cells);
            }
            QJsonArray texts;
            for (const std::string& text : item.texts) texts.append(Q(text));
            items.append(QJsonObject{{"code", Q(item.code)}, {"num", Q(item.num)}, {"name", Q(item.name)},
                                     {"type", TypeName(item.type)}, {"rows", rows}, {"texts", texts}});
        }
        list.append(QJsonObject{{"id", Q(act.id)}, {"tid", Q(act.tid)}, {"nameFull", Q(act.nameFull)},
                                {"dateUpdate", Q(act.dateUpdate)}, {"du41a", act.du41a},
                                {"templateFound", act.templateFound}, {"items", items}});
    }
    // toJson writes UTF-8, indented.
    return QJsonDocument(list).toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace actwriter
