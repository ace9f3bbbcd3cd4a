#!/usr/bin/env python3
"""Writes the print templates of the act (forms DU-41 and DU-41a) into
installation/Dot/DU41/ and installation/Dot/DU41A/: one WordprocessingML 2003
document per page group and per addition, in Ukrainian and Russian, on A4 in
the railway's table layout, with the bookmarks Actwriter fills (TABLE_,
MERGE_, TEXT_ and the MARK_ cells of names and endorsements). The groups,
items, columns and headings come from the act templates
installation/Dot/dot_DU41[A]_<lang>.xml, so a changed act template is followed
by running this script again. Output is windows-1251 and committed."""

import importlib.util
import os
import re
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
DOT = os.path.join(HERE, "..", "installation", "Dot")

found = importlib.util.spec_from_file_location("print_templates", os.path.join(HERE, "print-templates.py"))
pt = importlib.util.module_from_spec(found)
found.loader.exec_module(pt)

WIDTH = 11906 - 1134 - 1134  # A4 portrait inside the margins

TEXTS = {
    "UKR": {
        "act": "ТЕХНІЧНО-РОЗПОРЯДЧИЙ АКТ",
        "form": "Форма ДУ-41", "formA": "Форма ДУ-41а",
        "approve": "ЗАТВЕРДЖУЮ",
        "made": "Склав:", "inspected": "Перевірив:",
        "post": "посада", "date": "дата", "name": "прізвище, ініціали", "sign": "підпис",
        "note": "Примітка.",
    },
    "RUS": {
        "act": "ТЕХНИЧЕСКО-РАСПОРЯДИТЕЛЬНЫЙ АКТ",
        "form": "Форма ДУ-41", "formA": "Форма ДУ-41а",
        "approve": "УТВЕРЖДАЮ",
        "made": "Составил:", "inspected": "Проверил:",
        "post": "должность", "date": "дата", "name": "фамилия, инициалы", "sign": "подпись",
        "note": "Примечание.",
    },
}


def lines(text):
    return text.replace("<BR>", "\n").split("\n")


def number(code, hide):
    if hide:
        return ""
    parts = [int(code[0:2]), int(code[2:4]), int(code[4:6])]
    while len(parts) > 1 and parts[-1] == 0:
        parts.pop()
    # As the act editor numbers them: "3. ", "3.4 ", "3.4.1 ".
    return ".".join(str(p) for p in parts) + (". " if len(parts) == 1 else " ")


def heading(text, level):
    size = 24 if level == 1 else 22
    return pt.para(text, size=size, bold=True, jc="center" if level == 1 else "left", after=120)


def widths(cols):
    shares = []
    for col in cols:
        m = re.match(r"(\d+)", col.get("WIDTH", "10"))
        shares.append(int(m.group(1)) if m else 10)
    total = sum(shares) or 1
    grid = [WIDTH * s // total for s in shares]
    grid[-1] += WIDTH - sum(grid)
    return grid


def item_table(item, code):
    table = item.find("TABLE")
    cols = table.findall("COLGROUP/COL")
    grid = widths(cols)
    heads = [th.text or "" for th in table.findall("THEAD/TR/TH")]
    heads += [""] * (len(grid) - len(heads))
    rows = [pt.row([pt.cell(width=w, size=18, bold=True, lines=lines(h)) for w, h in zip(grid, heads)],
                   header=True)]
    rows.append(pt.row([pt.cell(str(i + 1), w, size=16) for i, w in enumerate(grid)], header=True))
    merged = any(f.get("MRG_XSL") for f in table.iter("FIELD"))
    if merged:
        # The heading's run holds an empty text element: the writer puts each
        # heading's text into it and keeps the run's bold face.
        heading = pt.run("", size=20, bold=True).replace("</w:rPr></w:r>", "</w:rPr><w:t></w:t></w:r>")
        rows.append(pt.mark("MERGE_" + code) +
                    pt.row([pt.cell(width=WIDTH, span=len(grid), inner=heading)], cant_split=True))
    cells = []
    for col, w in zip(cols, grid):
        fields = col.findall("FIELD")
        fixed = fields[0].get("DOT_TEXT", "") if len(fields) == 1 else ""
        jc = "center" if col.get("ALIGN", "left").lower() == "center" else "left"
        cells.append(pt.cell(fixed, w, size=20, jc=jc, valign="top"))
    rows.append(pt.mark("TABLE_" + code) + pt.row(cells, cant_split=False))
    return pt.table(grid, rows)


def text_table(code, note, lang):
    # A note's caption is a row of its table, so that a note without text
    # goes with its table.
    rows = [pt.row([pt.cell(TEXTS[lang]["note"], WIDTH, size=20, bold=True, jc="left")])] if note else []
    rows.append(pt.mark("TEXT_" + code) +
                pt.row([pt.cell("", WIDTH, size=22, jc="both", valign="top")], cant_split=False))
    return pt.table([WIDTH], rows, borders=False)


def mark_cell(name, width, caption, lang):
    """A cell to fill, with the caption of what it holds under it."""
    return pt.table([width], [
        pt.row([pt.cell("", width, size=24, name=name, jc="center",
                        borders='<w:bottom w:val="single" w:sz="4" wx:bdrwidth="10" w:space="0" w:color="auto"/>')]),
        pt.row([pt.cell(caption, width, size=14, jc="center")]),
    ], borders=False)


def title_page(form_a, lang):
    t = TEXTS[lang]
    space = pt.para("", after=1200)
    return (pt.para(t["formA" if form_a else "form"], size=20, jc="right", after=2400) +
            pt.para(t["act"], size=36, bold=True, after=600) +
            pt.table([WIDTH], [pt.row([pt.cell("", WIDTH, size=32, bold=True, name="MARK_TRA_NAME")])],
                     borders=False) + space)


def confirmation(lang, with_name):
    t = TEXTS[lang]
    half = WIDTH // 2
    block = (pt.para(t["approve"], size=24, bold=True, jc="right", after=120) +
             mark_cell("MARK_CONFIRM_POST", half, t["post"], lang).replace(
                 '<w:jc w:val="center"/><w:tblBorders>', '<w:jc w:val="right"/><w:tblBorders>') +
             mark_cell("MARK_CONFIRM_DOC", half, t["date"] + ", №", lang).replace(
                 '<w:jc w:val="center"/><w:tblBorders>', '<w:jc w:val="right"/><w:tblBorders>'))
    if with_name:
        block += pt.table([WIDTH], [pt.row([pt.cell("", WIDTH, size=28, bold=True, name="MARK_TRA_NAME")])],
                          borders=False)
    return block + pt.para("", after=600)


def signatures(kind, lang, with_name):
    t = TEXTS[lang]
    third = WIDTH // 3
    prefix = "MARK_MAKE_" if kind == "make" else "MARK_INSPECT_"
    out = pt.para(t["made" if kind == "make" else "inspected"], size=22, bold=True, jc="left", after=120)
    if with_name:
        out += pt.table([WIDTH], [pt.row([pt.cell("", WIDTH, size=22, name="MARK_TRA_NAME", jc="left")])],
                        borders=False)
    grid = [third, third, WIDTH - 2 * third]
    line = '<w:bottom w:val="single" w:sz="4" wx:bdrwidth="10" w:space="0" w:color="auto"/>'
    out += pt.table(grid, [
        pt.row([pt.cell("", grid[0], size=20, name=prefix + "POST", jc="left", borders=line),
                pt.cell("", grid[1], size=20, name=prefix + "DATE", borders=line),
                pt.cell("", grid[2], size=20, name=prefix + "NAME", borders=line)]),
        pt.row([pt.cell(t["post"], grid[0], size=14), pt.cell(t["date"], grid[1], size=14),
                pt.cell(t["name"] + ", " + t["sign"], grid[2], size=14)]),
    ], borders=False)
    return out + pt.para("", after=360)


CONFIRM = {"000200"}
MAKE = {"060100", "350100"}
INSPECT = {"060200", "350200"}


def group_body(items, form_a, lang):
    body = ""
    has_name = False
    for item in items:
        code = item.get("CODE")
        kind = item.get("TYPE_CODE_REF", "0")
        level = 1 if code[2:] == "0000" else (2 if code[4:] == "00" else 3)
        if kind == "3":
            body += title_page(form_a, lang)
            has_name = True
            continue
        if code in CONFIRM:
            body += confirmation(lang, not has_name)
            has_name = True
            continue
        name = item.get("NAME", "")
        body += heading(number(code, item.get("HIDE_NUM") == "1") + name, level)
        if code in MAKE or code in INSPECT:
            body += signatures("make" if code in MAKE else "inspect", lang, not has_name and code in MAKE)
            has_name = has_name or code in MAKE
            continue
        if kind == "2" and item.find("TABLE") is not None:
            body += item_table(item, code)
            if item.find("TEXT/FIELD") is not None:
                body += text_table(code, True, lang)
        elif kind == "1":
            body += text_table(code, False, lang)
    return body


def write(form, lang, name, body, title):
    folder = os.path.join(DOT, form)
    os.makedirs(folder, exist_ok=True)
    text = pt.document(title, body, landscape=False)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(text.encode("cp1251"))


def generate(form, lang):
    source = os.path.join(DOT, f"dot_{form}_{lang}.xml")
    root = ET.parse(source).getroot()
    items = root.findall("BODY/ITEM")
    form_a = form == "DU41A"
    groups = {}
    order = []
    for item in items:
        if item.get("PR_ADDITION") == "1":
            write(form, lang, f"ITEM_{item.get('CODE')}_{lang}.xml", group_body([item], form_a, lang),
                  item.get("NAME", ""))
            continue
        page = item.get("START_PAGE_NUM", "").strip()
        if not page:
            continue
        if page not in groups:
            groups[page] = []
            order.append(page)
        groups[page].append(item)
    for page in order:
        group = groups[page]
        write(form, lang, f"ITEM_{group[0].get('CODE')}_{lang}.xml", group_body(group, form_a, lang),
              group[0].get("NAME", ""))


if __name__ == "__main__":
    for form in ("DU41", "DU41A"):
        for lang in ("UKR", "RUS"):
            generate(form, lang)
    sys.exit(0)
