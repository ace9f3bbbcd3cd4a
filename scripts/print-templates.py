#!/usr/bin/env python3
"""Writes the print templates of the securing-norms calculator into
installation/Dot/CD0051/: WordprocessingML 2003 documents on A4 in the
railway's table layout, with the bookmarks and shape ids the calculator
fills. Run it after changing a layout here; the templates are installed data
and are committed as this script writes them (windows-1251)."""

import os
import sys
from xml.sax.saxutils import escape

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "installation", "Dot", "CD0051")

NS = ('xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml" '
      'xmlns:v="urn:schemas-microsoft-com:vml" '
      'xmlns:w10="urn:schemas-microsoft-com:office:word" '
      'xmlns:sl="http://schemas.microsoft.com/schemaLibrary/2003/core" '
      'xmlns:aml="http://schemas.microsoft.com/aml/2001/core" '
      'xmlns:wx="http://schemas.microsoft.com/office/word/2003/auxHint" '
      'xmlns:o="urn:schemas-microsoft-com:office:office"')

_mark_id = [0]


def mark(name):
    _mark_id[0] += 1
    return (f'<aml:annotation aml:id="{_mark_id[0]}" w:type="Word.Bookmark.Start" w:name="{name}"/>'
            f'<aml:annotation aml:id="{_mark_id[0]}" w:type="Word.Bookmark.End"/>')


def run(text, size=20, bold=False, italic=False, color=None):
    props = '<w:b/>' if bold else ''
    props += '<w:i/>' if italic else ''
    props += f'<w:color w:val="{color}"/>' if color else ''
    props += f'<w:sz w:val="{size}"/><w:sz-cs w:val="{size}"/>'
    body = f'<w:t>{escape(text)}</w:t>' if text else ''
    return f'<w:r><w:rPr>{props}</w:rPr>{body}</w:r>'


def para(text="", size=20, bold=False, jc="center", italic=False, after=0, inner=None, color=None):
    ppr = f'<w:pPr><w:spacing w:before="0" w:after="{after}"/><w:jc w:val="{jc}"/></w:pPr>'
    return f'<w:p>{ppr}{inner if inner is not None else run(text, size, bold, italic, color)}</w:p>'


def cell(text="", width=1000, span=1, size=20, bold=False, jc="center", name=None, vmerge=None,
         borders=None, inner=None, valign="center", lines=None):
    pr = f'<w:tcW w:w="{width}" w:type="dxa"/>'
    if span > 1:
        pr += f'<w:gridSpan w:val="{span}"/>'
    if vmerge == "restart":
        pr += '<w:vmerge w:val="restart"/>'
    elif vmerge == "continue":
        pr += '<w:vmerge/>'
    if borders:
        pr += f'<w:tcBorders>{borders}</w:tcBorders>'
    pr += f'<w:vAlign w:val="{valign}"/>'
    if lines is not None:
        body = ''.join(para(t, size, bold, jc) for t in lines)
    else:
        body = para(text, size, bold, jc, inner=inner)
    return (mark(name) if name else '') + f'<w:tc><w:tcPr>{pr}</w:tcPr>{body}</w:tc>'


def row(cells, header=False, height=None, cant_split=True):
    pr = ''
    if cant_split:
        pr += '<w:cantSplit/>'
    if height:
        pr += f'<w:trHeight w:val="{height}" w:h-rule="exact"/>'
    if header:
        pr += '<w:tblHeader/>'
    return f'<w:tr><w:trPr>{pr}</w:trPr>{"".join(cells)}</w:tr>'


BORDERS = ''.join(f'<w:{side} w:val="single" w:sz="4" wx:bdrwidth="10" w:space="0" w:color="auto"/>'
                  for side in ("top", "left", "bottom", "right", "insideH", "insideV"))
NO_BORDERS = ''.join(f'<w:{side} w:val="nil"/>'
                     for side in ("top", "left", "bottom", "right", "insideH", "insideV"))


def table(grid, rows, borders=True):
    total = sum(grid)
    pr = (f'<w:tblPr><w:tblW w:w="{total}" w:type="dxa"/><w:jc w:val="center"/>'
          f'<w:tblBorders>{BORDERS if borders else NO_BORDERS}</w:tblBorders>'
          '<w:tblLayout w:type="Fixed"/>'
          '<w:tblCellMar><w:left w:w="28" w:type="dxa"/><w:right w:w="28" w:type="dxa"/></w:tblCellMar></w:tblPr>')
    cols = ''.join(f'<w:gridCol w:w="{w}"/>' for w in grid)
    return f'<w:tbl>{pr}<w:tblGrid>{cols}</w:tblGrid>{"".join(rows)}</w:tbl>'


def document(title, body, landscape):
    if landscape:
        page = '<w:pgSz w:w="16838" w:h="11906" w:orient="landscape"/>'
    else:
        page = '<w:pgSz w:w="11906" w:h="16838"/>'
    sect = (f'<w:sectPr>{page}<w:pgMar w:top="1134" w:right="1134" w:bottom="851" w:left="1134" '
            'w:header="709" w:footer="709" w:gutter="0"/><w:cols w:space="708"/></w:sectPr>')
    styles = (
        '<w:styles><w:versionOfBuiltInStylenames w:val="4"/>'
        '<w:latentStyles w:defLockedState="off" w:latentStyleCount="156"/>'
        '<w:style w:type="paragraph" w:default="on" w:styleId="Normal"><w:name w:val="Normal"/>'
        '<w:pPr><w:spacing w:before="0" w:after="0"/></w:pPr>'
        '<w:rPr><wx:font wx:val="Times New Roman"/><w:sz w:val="24"/><w:sz-cs w:val="24"/>'
        '<w:lang w:val="UK" w:fareast="RU" w:bidi="AR-SA"/></w:rPr></w:style>'
        '<w:style w:type="character" w:default="on" w:styleId="DefaultParagraphFont">'
        '<w:name w:val="Default Paragraph Font"/><w:semiHidden/></w:style>'
        '<w:style w:type="table" w:default="on" w:styleId="TableNormal"><w:name w:val="Normal Table"/>'
        '<wx:uiName wx:val="Table Normal"/><w:semiHidden/><w:rPr><wx:font wx:val="Times New Roman"/></w:rPr>'
        '<w:tblPr><w:tblInd w:w="0" w:type="dxa"/><w:tblCellMar><w:top w:w="0" w:type="dxa"/>'
        '<w:left w:w="108" w:type="dxa"/><w:bottom w:w="0" w:type="dxa"/><w:right w:w="108" w:type="dxa"/>'
        '</w:tblCellMar></w:tblPr></w:style>'
        '<w:style w:type="list" w:default="on" w:styleId="NoList"><w:name w:val="No List"/><w:semiHidden/></w:style>'
        '</w:styles>')
    return ('<?xml version="1.0" encoding="windows-1251"?>\n'
            '<?mso-application progid="Word.Document"?>\n'
            f'<w:wordDocument {NS} w:macrosPresent="no" w:embeddedObjPresent="no" w:ocxPresent="no">'
            f'<o:DocumentProperties><o:Title>{escape(title)}</o:Title></o:DocumentProperties>'
            '<w:fonts><w:defaultFonts w:ascii="Times New Roman" w:fareast="Times New Roman" '
            'w:h-ansi="Times New Roman" w:cs="Times New Roman"/></w:fonts>'
            f'{styles}'
            '<w:docPr><w:view w:val="print"/><w:zoom w:percent="100"/><w:doNotEmbedSystemFonts/>'
            '<w:defaultTabStop w:val="708"/><w:characterSpacingControl w:val="DontCompress"/></w:docPr>'
            f'<w:body><wx:sect>{body}{sect}</wx:sect></w:body></w:wordDocument>\n')


def save(name, text):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, f"dot_{name}.xml"), "wb") as f:
        f.write(text.encode("cp1251"))


# --- drawings ------------------------------------------------------------------

SHAPETYPE = ('<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe">'
             '<v:stroke joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/></v:shapetype>')


def line(id_, color="black", weight="1pt", dash=None, flip=False):
    style = "position:absolute;z-index:2" + (";flip:y" if flip else "")
    dashed = f'<v:stroke dashstyle="{dash}"/>' if dash else ''
    return (f'<v:line id="{id_}" style="{style}" from="0pt,0pt" to="10pt,0pt" '
            f'strokecolor="{color}" strokeweight="{weight}">{dashed}</v:line>')


def textbox(id_, text, width, height, size=14, jc="center", left=0, top=0, color=None):
    style = (f"position:absolute;margin-left:{left}pt;margin-top:{top}pt;width:{width}pt;height:{height}pt;"
             "z-index:3;mso-wrap-style:none")
    return (f'<v:shape id="{id_}" type="#_x0000_t202" style="{style}" filled="f" stroked="f">'
            '<v:textbox inset="0,0,0,0"><w:txbxContent>'
            f'{para(text, size, False, jc, color=color)}'
            '</w:txbxContent></v:textbox></v:shape>')


def drawing(*shapes, shapetype=False):
    return f'<w:r><w:pict>{SHAPETYPE if shapetype else ""}{"".join(shapes)}</w:pict></w:r>'


# --- the documents ---------------------------------------------------------------

LANDSCAPE_WIDTH = 16838 - 2 * 1134
PORTRAIT_WIDTH = 11906 - 2 * 1134


def heading(title, with_method):
    """The header table of the reports: the document's title, the track, the
    stretch and the locomotive, and for a calculation its formula and
    direction."""
    w = LANDSCAPE_WIDTH
    rows = [
        row([cell(title, w, size=28, bold=True)], cant_split=True),
        row([cell("Колія", w, name="MARK_TRACK_NAME_FULL", size=26, bold=True)]),
        row([cell("від ... до ...", w, name="MARK_FROM_TO", size=22)]),
        row([cell("", w, name="MARK_LOCO", size=22)]),
    ]
    grid = [w]
    if with_method:
        half = w // 2
        grid = [half, w - half]
        rows = [r.replace(f'<w:tcW w:w="{w}" w:type="dxa"/>',
                          f'<w:tcW w:w="{w}" w:type="dxa"/><w:gridSpan w:val="2"/>') for r in rows]
        rows.append(row([
            cell("", half, size=22, jc="right", inner=run("Формула ІДП: ", 22)),
            cell("1", w - half, name="MARK_FORMULA", size=22, jc="left", bold=True),
        ]))
        rows.append(row([
            cell("", half, size=22, jc="right", inner=run("Напрямок розрахунку: ", 22)),
            cell("", w - half, name="MARK_SIDE", size=22, jc="left", bold=True),
        ]))
    return table(grid, rows, borders=False) + para("", 12)


def tra_example():
    w = PORTRAIT_WIDTH
    grid = [1800, 650, 1500, 900, 800, 900, 900, 1094, 0]
    grid[-1] = w - sum(grid[:-1])
    heads = ["Номер колії та межі ділянки закріплення", "Ухил, ‰", "З якого боку закріплюється",
             "Кількість гальмівних башмаків", "Кількість ручних гальм",
             "Кількість осей составу (формула 1)", "Кількість осей составу (формула 2)",
             "Хто закріплює", "Хто знімає закріплення"]
    header = row([cell(h, grid[i], size=16, bold=True) for i, h in enumerate(heads)], header=True, cant_split=True)
    numbers = row([cell(str(i + 1), grid[i], size=16) for i in range(9)], header=True)
    pattern = row([
        cell("", grid[0], name="MARK_TABLE", size=20, jc="left", valign="top"),
        cell("", grid[1], size=20),
        cell("", grid[2], size=18, jc="left"),
        cell("", grid[3], size=20),
        cell("—", grid[4], size=20),
        cell("—", grid[5], size=20),
        cell("—", grid[6], size=20),
        cell("", grid[7], size=16, jc="left", valign="top"),
        cell("", grid[8], size=16, jc="left", valign="top"),
    ])
    body = (para("Зразок заповнення пункту 3.10 ТРА", 28, True, after=120)
            + para("Закріплення рухомого складу на станційних коліях гальмівними башмаками", 22, False, after=120)
            + table([w], [row([cell("Колія", w, name="MARK_TRACK_NAME_FULL", size=24, bold=True)])], borders=False)
            + para("", 12)
            + table(grid, [header, numbers, pattern])
            + para("Норми закріплення розраховано за Інструкцією з руху поїздів і маневрової роботи; "
                   "перед внесенням до ТРА перевірте їх з даними поздовжнього профілю колії.", 18, italic=True,
                   jc="both"))
    save("TRA_EXAMPLE", document("Зразок пункту 3.10", body, landscape=False))


def raw_data():
    w = LANDSCAPE_WIDTH
    grid = [500, 3900, 900, 900, 1500]
    grid.append(w - sum(grid))
    labels = [
        ("1", "Кількість ділянок профілю", "n", "шт.", "за профілем", "MARK_NUM_AREAS"),
        ("2", "Довжина ділянки стоянки вагонів", "L", "м", "між межами", "MARK_TRACK_LENGTH"),
        ("3", "Середній ухил ділянки стоянки", "iс", "‰", "зважений за довжиною", "MARK_TRACK_GRADIENT"),
        ("4", "Місткість ділянки стоянки", "m", "осей", "4 осі на вагон", "MARK_TRACK_CAPACITY"),
        ("5", "Номер елемента профілю", "", "", "", "MARK_AREA_NUM"),
        ("6", "Довжина елемента", "l", "м", "", "MARK_AREA_LENGTH"),
        ("7", "Ухил елемента", "i", "‰", "+ підйом, – спуск", "MARK_AREA_GRADIENT"),
        ("8", "Місткість елемента", "m", "осей", "", "MARK_AREA_CAPACITY"),
        ("9", "Потреба в башмаках за формулою 1", "F1", "башм.", "(1,5i + 1)m/200", "MARK_AREA_F1"),
        ("10", "Потреба в башмаках за формулою 2", "F2", "башм.", "(4i + 1)m/200", "MARK_AREA_F2"),
        ("11", "Середній ухил від початку ділянки", "iс", "‰", "у напрямку колії", "MARK_AREA_GRAD_F"),
        ("12", "Відстань від початку ділянки", "L", "м", "у напрямку колії", "MARK_AREA_LEN_F"),
        ("13", "Середній ухил від кінця ділянки", "iс", "‰", "назустріч колії", "MARK_AREA_GRAD_B"),
        ("14", "Відстань від кінця ділянки", "L", "м", "назустріч колії", "MARK_AREA_LEN_B"),
    ]
    rows = [row([
        cell("№ з/п", grid[0], size=18, bold=True),
        cell("Показник", grid[1], size=18, bold=True),
        cell("Позна-чення", grid[2], size=18, bold=True),
        cell("Одиниця виміру", grid[3], size=18, bold=True),
        cell("Примітка", grid[4], size=18, bold=True),
        cell("Значення показника", grid[5], size=18, bold=True, name="MARK_TABLE_TITLE"),
    ], header=True)]
    for num, label, sym, unit, note, name in labels:
        rows.append(row([
            cell(num, grid[0], size=18),
            cell(label, grid[1], size=18, jc="left"),
            cell(sym, grid[2], size=18),
            cell(unit, grid[3], size=18),
            cell(note, grid[4], size=16),
            cell("", grid[5], size=28, name=name, bold=name == "MARK_AREA_NUM"),
        ]))
    body = (heading("Вихідні дані для розрахунку норм закріплення", False)
            + table(grid, rows)
            + para("", 12)
            + table([w], [row([cell("", w, name="MARK_VAGON", size=20, jc="left")])], borders=False))
    save("RAW_DATA", document("Вихідні дані", body, landscape=True))


def classical():
    w = LANDSCAPE_WIDTH
    # The columns of the areas take what the others leave: with twenty areas
    # a force such as "-0,136" must still stand on one line.
    grid = [2600, 1700, 550, 550, 0, 1300]
    grid[4] = w - sum(grid)
    diag = ('<w:tl2br w:val="single" w:sz="8" wx:bdrwidth="20" w:space="0" w:color="auto"/>'
            '<w:tr2bl w:val="single" w:sz="8" wx:bdrwidth="20" w:space="0" w:color="auto"/>')
    span2 = grid[2] + grid[3]
    rows = [
        row([cell("Зона закріплення і результат", grid[0], size=18, bold=True),
             cell("Показник", grid[1], size=18, bold=True),
             cell("Позначення, од.", span2, span=2, size=18, bold=True),
             cell("Елементи профілю", grid[4], size=18, bold=True, name="MARK_TABLE_TITLE"),
             cell("Зона в цілому", grid[5], size=18, bold=True)], header=True),
        row([cell("", grid[0], size=18), cell("Номер елемента", grid[1], size=18, jc="left"),
             cell("№", span2, span=2, size=18),
             cell("", grid[4], size=28, bold=True, name="MARK_AREA_NUM"),
             cell("", grid[5], size=18)], header=True),
        row([cell("", grid[0], size=18), cell("Напрямок ухилу", grid[1], size=18, jc="left"),
             cell("", span2, span=2, size=18),
             cell("", grid[4], size=28, name="MARK_AREA_SIGN", borders=diag),
             cell("", grid[5], size=18)], header=True, height=400),
    ]
    # The four rows of a zone, copied once per zone: the result in words over
    # all four, then the force, capacity, length and mean gradient.
    zone = [("Потреба в башмаках", "F, башм.", "MARK_AREA_F", 28, "MARK_ZONE_F"),
            ("Місткість", "m, осей", "MARK_AREA_CAPACITY", 28, "MARK_ZONE_CAPACITY"),
            ("Довжина", "l, м", "MARK_AREA_LENGTH", 28, "MARK_ZONE_LENGTH"),
            ("Середній ухил", "iс, ‰", "MARK_GRAD", 18, "MARK_ZONE_GRADIENT")]
    for k, (label, symbol, area, size, total) in enumerate(zone):
        first = k == 0
        rows.append(row([
            cell("", grid[0], size=18, jc="left", valign="top", name="MARK_ZONE_RES" if first else None,
                 vmerge="restart" if first else "continue"),
            cell(label, grid[1], size=18, jc="left"),
            cell(symbol, span2, span=2, size=18),
            cell("", grid[4], size=size, name=area),
            cell("", grid[5], size=20, bold=True, name=total)]))
    body = heading("Розрахунок норм закріплення класичним методом", True) + table(grid, rows)
    save("CLASSICAL_CALC", document("Розрахунок норм закріплення", body, landscape=True))


def profile():
    w = LANDSCAPE_WIDTH
    grid = [1800, w - 1800]
    height = 3600  # 180 pt
    drawing_cell = drawing(
        line("LINE_PROFILE", weight="2pt", flip=True),
        line("LINE_MARK", color="#606060", weight="0.75pt", dash="dash"),
        textbox("AREA_MARK1", "0", 40, 10, size=14, jc="center", left=-20, top=height // 20 - 11),
        textbox("MARK_NAME", "", 90, 11, size=12, jc="left", top=2),
        shapetype=True)
    rows = [
        row([cell("Поздовжній профіль", grid[0], size=18, bold=True),
             cell("", grid[1], name="MARK_ZONE_PROFILE", inner=drawing_cell, valign="top")], height=height),
        row([cell("Номер елемента", grid[0], size=18, jc="left"),
             cell("", grid[1], size=28, bold=True, name="MARK_AREA_NUM")]),
        row([cell("Довжина, м", grid[0], size=18, jc="left"),
             cell("", grid[1], size=28, name="MARK_AREA_LENGTH")]),
        row([cell("Ухил, ‰", grid[0], size=18, jc="left"),
             cell("", grid[1], size=28, name="MARK_AREA_GRADIENT")]),
    ]
    body = heading("Поздовжній профіль ділянки стоянки вагонів", False) + table(grid, rows)
    save("PROFILE", document("Поздовжній профіль", body, landscape=True))


def graphical():
    w = LANDSCAPE_WIDTH
    grid = [1500, 700, 0, 700]
    grid[2] = w - sum(grid)
    height = 3400  # 170 pt
    # Axles and distances of nearby points take further rows of their cells
    # rather than print over each other; those of the mean gradient are blue
    # like its line.
    top_cell = drawing(
        textbox("TBX_TOP_NORM", "", 30, 10, size=12, top=1),
        textbox("TBX_TOP_GRAD", "", 30, 10, size=12, top=1, color="0000C0"), shapetype=True)
    left_cell = drawing(
        textbox("TBX_LEFT", "0", 30, 10, size=14, jc="right", left=2),
        line("LINE_LEFT", color="#B0B0B0", weight="0.5pt", dash="dot"))
    centre_cell = drawing(
        line("LINE_NORM", weight="2pt", flip=True),
        line("LINE_GRADIENT", color="#0000C0", weight="1.25pt", flip=True),
        line("LINE_CENTER_NORM", color="black", weight="0.75pt", dash="dash"),
        line("LINE_CENTER_GRAD", color="#0000C0", weight="0.75pt", dash="dashDot"))
    right_cell = drawing(textbox("TBX_RIGHT", "0", 30, 10, size=14, jc="left", left=4))
    bottom_cell = drawing(
        textbox("TBX_BOTTOM", "0", 40, 10, size=14, top=1),
        textbox("TBX_BOTTOM_NORM", "", 30, 10, size=12, top=11),
        textbox("TBX_BOTTOM_GRAD", "", 30, 10, size=12, top=11, color="0000C0"))
    rows = [
        row([cell("Осі", grid[0], size=16, jc="left"), cell("", grid[1]),
             cell("", grid[2], name="MARK_ZONE_TOP", inner=top_cell, valign="top"),
             cell("", grid[3])], height=640),
        row([cell("", grid[0], lines=["Графік потреби в башмаках", "F (суцільна)",
                                       "і середнього ухилу", "iс (синя)"], size=16, jc="left"),
             cell("", grid[1], name="MARK_ZONE_LEFT", inner=left_cell, valign="top"),
             cell("", grid[2], name="MARK_ZONE_CENTER", inner=centre_cell, valign="top"),
             cell("", grid[3], name="MARK_ZONE_RIGHT", inner=right_cell, valign="top")], height=height),
        row([cell("Відстань, м", grid[0], size=16, jc="left"), cell("", grid[1]),
             cell("", grid[2], name="MARK_ZONE_BOTTOM", inner=bottom_cell, valign="top"),
             cell("", grid[3])], height=880),
    ]
    body = heading("Розрахунок норм закріплення графічним методом", True) + table(grid, rows)
    save("GRAPHICAL_CALC", document("Графічний розрахунок", body, landscape=True))


if __name__ == "__main__":
    tra_example()
    raw_data()
    classical()
    profile()
    graphical()
    sys.exit(0)
