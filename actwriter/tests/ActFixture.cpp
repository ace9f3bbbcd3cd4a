/*
 * Builds a scratch install for the act tests and loads station 123456 from it. SetUp writes, all
 * in cp1251, a station file, the DU41 templates in three file names, a field exception list, three
 * dictionaries and four stylesheets, then calls Reload. Reload makes the station's cls_XML and,
 * from it, the act collection, which tests reach through Act by TID. TearDown releases the acts,
 * the XML and the install in that order and sets the language back to UKR.
 */
#include "ActFixture.h"

using actwriter::cls_TRA;
using actwriter::cls_TRAs;

namespace awtest {

namespace {

// Three TRA entries with TIDs of six, eight and ten digits: DU41A is "0" on the first, "1" on the
// second and absent on the third. Park system 2 has no parks.
const char* const kStation = R"X(<?xml version="1.0" encoding="windows-1251"?>
<DOCUMENT>
<HEAD pr_locked="0" date_update="01.02.2025 10:00" version="1.0.0"/>
<STATION CODE="123456" NAME_FULL_UKR="Вузлова" NAME_FULL_RUS="Узловая" TYPE_CODE_REF="1" CLASS_CODE_REF="1" CHAR_CODE_REF="2" ROAD_CODE_REF="32">
<PARKI>
<PARK_SYSTEM CODE="0" NAME_FULL=""><PARK CODE="0" NAME_FULL="(колії)"/><PARK CODE="3" NAME_FULL="Парк В"/></PARK_SYSTEM>
<PARK_SYSTEM CODE="1" NAME_FULL="Парна система"><PARK CODE="1" NAME_FULL="Парк А"/><PARK CODE="2" NAME_FULL="Сортувальний парк"/></PARK_SYSTEM>
<PARK_SYSTEM CODE="2" NAME_FULL="Непарна система"/>
</PARKI>
<TRA_SECTION>
<TRA TID="123456" DU41A="0" DATE_UPDATE="01.02.2025 10:00"/>
<TRA TID="12345601" DU41A="1" DATE_UPDATE="01.02.2025 10:00"/>
<TRA TID="1234560102" DATE_UPDATE="01.02.2025 10:00"/>
</TRA_SECTION>
</STATION>
</DOCUMENT>
)X";

// The table of item 020100 has ten columns. They cover fields with dividers, a numeric field,
// multi-select choices from TEST_CHOICE (one grouped through TEST_GROUP and COPY), a fill from
// TEST_FILL, a choice built by ECHO_TRA with the act code, and a last MERGE column that uses
// FIXTURE/MERGE.
const char* const kTable = R"X(
<TABLE AUTO_NUM="1" ALLOW_ADD="1" ALLOW_DEL="1" ALLOW_EDIT="1" MAX_ROW_NUM="">
<COLGROUP>
<COL WIDTH="5%" ALIGN="CENTER"><FIELD TYPE_CODE_REF="0"/><FIELD TYPE_CODE_REF="1" DIV_BEFORE=" "/></COL>
<COL WIDTH="10%" ALIGN="left">
 <FIELD TYPE_CODE_REF="1" DIV_BEFORE="(" DIV_AFTER=")"/><FIELD TYPE_CODE_REF="1" DIV_BEFORE="(" DIV_AFTER=")"/>
 <FIELD TYPE_CODE_REF="1" DIV_BEFORE="(" DIV_AFTER=")"/></COL>
<COL WIDTH="10%" ALIGN="left" SHOW_DASH="1" FIRST_LIT_BIG="1"><FIELD TYPE_CODE_REF="1"/></COL>
<COL WIDTH="10%" ALIGN="center"><FIELD TYPE_CODE_REF="1" DATA_TYPE="numeric"/></COL>
<COL WIDTH="10%" ALIGN="left"><FIELD TYPE_CODE_REF="2" SRC_DIC="TEST_CHOICE" TEXT_EDIT="0" MULTI_SELECT="1" MULTI_SEPARATOR=", " HELP="Колії"/></COL>
<COL WIDTH="10%" ALIGN="left"><FIELD TYPE_CODE_REF="2" SRC_DIC="TEST_CHOICE" GRP_DIC="TEST_GROUP" GRP_XSL="FIXTURE/COPY" TEXT_EDIT="0" MULTI_SELECT="1" MULTI_SEPARATOR=", "/></COL>
<COL WIDTH="10%" ALIGN="left"><FIELD TYPE_CODE_REF="3" SRC_DIC="TEST_FILL" TEXT_EDIT="0" MULTI_SELECT="0"/></COL>
<COL WIDTH="10%" ALIGN="left"><FIELD TYPE_CODE_REF="1"/><FIELD TYPE_CODE_REF="1"/><FIELD TYPE_CODE_REF="1"/></COL>
<COL WIDTH="10%" ALIGN="left"><FIELD TYPE_CODE_REF="2" SRC_XSL="FIXTURE/ECHO_TRA" PR_USE_TRA_CODE="1" TEXT_EDIT="1" MULTI_SELECT="1" HELP="Колії"/></COL>
<COL WIDTH="15%" ALIGN="left" MERGE="1"><FIELD TYPE_CODE_REF="2" SRC_DIC="TEST_CHOICE" MRG_XSL="FIXTURE/MERGE" TEXT_EDIT="0" MULTI_SELECT="0"/></COL>
</COLGROUP>
<THEAD><TR><TH>№</TH></TR></THEAD>
</TABLE>
<TEXT><FIELD TEXT_EDIT="1" TEXT="Примітка" HELP="Примітка" HEIGHT="100"/></TEXT>)X";

// Only 020000 and the title page have PAGES_COUNT. 020100 and 020200 start on different pages (5
// and 7), 030000 has a blank START_PAGE_NUM, and the items after it have none. 990000 is an
// addition; formA appends 350100 as the last item.
std::string Template(bool formA) {
    // The same items for both forms; ДУ-41а differs by one addition.
    return std::string(R"X(<?xml version="1.0" encoding="windows-1251"?>
<DOT><BODY>
<ITEM CODE="000100" NAME="Титульний аркуш" TYPE_CODE_REF="3" HIDE_NUM="1" START_PAGE_NUM="1" PAGES_COUNT="1"/>
<ITEM CODE="020000" NAME="Колійний розвиток" TYPE_CODE_REF="0" HIDE_NUM="0" START_PAGE_NUM="5" PAGES_COUNT="2"/>
<ITEM CODE="020100" NAME="Колії" TYPE_CODE_REF="2" HIDE_NUM="0" START_PAGE_NUM="5">)X") +
           kTable + R"X(</ITEM>
<ITEM CODE="020200" NAME="Опис" TYPE_CODE_REF="1" HIDE_NUM="0" START_PAGE_NUM="7">
<TEXT><FIELD TEXT_EDIT="1" TEXT="перший&lt;BR&gt;рядок"/><FIELD TEXT_EDIT="1" TEXT=""/>
<FIELD TEXT_EDIT="0" SRC_XSL="FIXTURE/ECHO_TRA" SRC_XSL2="FIXTURE/SECOND"/></TEXT></ITEM>
<ITEM CODE="030000" NAME="Робота" TYPE_CODE_REF="0" HIDE_NUM="0" START_PAGE_NUM=" "/>
<ITEM CODE="030400" NAME="Маневри" TYPE_CODE_REF="0" HIDE_NUM="0"/>
<ITEM CODE="030401" NAME="Райони" TYPE_CODE_REF="1" HIDE_NUM="0"/>
<ITEM CODE="030402" NAME="Без номера" TYPE_CODE_REF="1" HIDE_NUM="1"/>
<ITEM CODE="990000" NAME="Схема" TYPE_CODE_REF="1" HIDE_NUM="0" PR_ADDITION="1" START_PAGE_NUM="5"/>
)X" + (formA ? "<ITEM CODE=\"350100\" NAME=\"Склав\" TYPE_CODE_REF=\"1\" HIDE_NUM=\"0\"/>\n" : "") + "</BODY></DOT>\n";
}

// Five choices with codes 1, 3, 5, 7 and 9, each named in both languages.
const char* const kChoices = R"X(<?xml version="1.0" encoding="windows-1251"?>
<DIC><BODY>
<ITEM CODE_OBJ="1"><NAME><UKR>колія 1</UKR><RUS>путь 1</RUS></NAME></ITEM>
<ITEM CODE_OBJ="3"><NAME><UKR>колія 3</UKR><RUS>путь 3</RUS></NAME></ITEM>
<ITEM CODE_OBJ="5"><NAME><UKR>колія 5</UKR><RUS>путь 5</RUS></NAME></ITEM>
<ITEM CODE_OBJ="7"><NAME><UKR>колія 7</UKR><RUS>путь 7</RUS></NAME></ITEM>
<ITEM CODE_OBJ="9"><NAME><UKR>колія 9</UKR><RUS>путь 9</RUS></NAME></ITEM>
</BODY></DIC>
)X";

// Groups: 5 and 7 in the even park, 9 and 1 in the odd park, 3 alone.
std::string GroupEntry(const char* code, const char* group, const char* park) {
    // One TEST_GROUP entry: the item's own code is its ITEM_TEXT, and its divider is an escaped
    // ";<BR>". The " [1]" and " [n]" suffixes show whether the single or the multi text was
    // chosen. For example, 5 and 7 both in group A should take "колії парку А" and " [n]".
    return std::string("<ITEM ITEM_CODE=\"") + code + "\" GROUP_CODE=\"" + group +
           "\" GROUP_DIVIDER=\";&lt;BR&gt;\"><ITEM_TEXT>" + code + "</ITEM_TEXT>"
           "<GROUP_TEXT_BEFORE_SINGLE>колія " + park + " </GROUP_TEXT_BEFORE_SINGLE>"
           "<GROUP_TEXT_BEFORE_MULTI>колії " + park + " </GROUP_TEXT_BEFORE_MULTI>"
           "<GROUP_TEXT_AFTER_SINGLE> [1]</GROUP_TEXT_AFTER_SINGLE>"
           "<GROUP_TEXT_AFTER_MULTI> [n]</GROUP_TEXT_AFTER_MULTI></ITEM>\n";
}

// Row 5 fills column 1 field 2 with a text per language and column 3 field 1 with plain text. Row
// 6 fills column 7.
const char* const kFillDic = R"X(<?xml version="1.0" encoding="windows-1251"?>
<DIC><BODY>
<TR CODE="5"><UNIT COLUMN="1" FIELD="2"><UKR>парк А</UKR><RUS>парк А</RUS></UNIT><UNIT COLUMN="3" FIELD="1">стоянка</UNIT></TR>
<TR CODE="6"><UNIT COLUMN="7" FIELD="1">сама себе</UNIT></TR>
</BODY></DIC>
)X";

// Identity transform: copies every node and attribute unchanged.
const char* const kCopy = R"X(<?xml version="1.0" encoding="windows-1251"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
</xsl:stylesheet>
)X";

// Returns one ITEM whose NAME is the v_TRA_CODE parameter, or 'none' when the caller passes none.
const char* const kEchoTra = R"X(<?xml version="1.0" encoding="windows-1251"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:param name="v_TRA_CODE" select="'none'"/>
<xsl:template match="/"><BODY><ITEM CODE_OBJ="1"><NAME><xsl:value-of select="$v_TRA_CODE"/></NAME></ITEM></BODY></xsl:template>
</xsl:stylesheet>
)X";

// Reads the NAME of its input and puts it into UKR text as "акт ", that name, an escaped <BR> and
// v_TRA_CODE. 020200 names it as SRC_XSL2 after ECHO_TRA.
const char* const kSecond = R"X(<?xml version="1.0" encoding="windows-1251"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:param name="v_TRA_CODE" select="'none'"/>
<xsl:template match="/"><R><NAME><UKR><xsl:value-of select="concat('акт ', //NAME, '&lt;BR&gt;', $v_TRA_CODE)"/></UKR></NAME></R></xsl:template>
</xsl:stylesheet>
)X";

// Yields a single merge item with CODE_OBJ "05" and MERGE_CODE 2, whose merge text differs from
// its print text.
const char* const kMerge = R"X(<?xml version="1.0" encoding="windows-1251"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:template match="/"><BODY>
<ITEM CODE_OBJ="05" MERGE_CODE="2"><MERGE_TEXT>Парк А</MERGE_TEXT><PRINT_TEXT>5 (друк)</PRINT_TEXT></ITEM>
</BODY></xsl:template>
</xsl:stylesheet>
)X";

// Lists two field TIDs, both of item 020100.
const char* const kExceptions = R"X(<?xml version="1.0" encoding="windows-1251"?>
<DOT><ITEM><FIELD TID="0_020100_08_01"/><FIELD TID="0_020100_08_02"/></ITEM></DOT>
)X";

}  // namespace

void ActTest::SetUp() {
    install = std::make_unique<vtest::ScratchInstall>("Actwriter");
    // The language is fixed before anything is written or loaded.
    pub_LANG::SetCode("UKR");
    install->WriteCp1251("Data/123456_TRA.xml", kStation);
    install->WriteCp1251("Dot/dot_DU41_UKR.xml", Template(false));
    // Form A is written under a lowercase file name for UKR and an uppercase one for RUS.
    install->WriteCp1251("Dot/dot_du41a_ukr.xml", Template(true));
    install->WriteCp1251("Dot/dot_DU41A_RUS.xml", Template(true));
    install->WriteCp1251("Dot/dot_FIELD_EXCEPTION.xml", kExceptions);
    install->WriteCp1251("Dic/dic_TEST_CHOICE.xml", kChoices);
    // Entries are added in the order 5, 7, 3, 9, 1, so groups A and B each hold two codes and C
    // holds one.
    install->WriteCp1251("Dic/dic_TEST_GROUP.xml",
                         std::string("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<BODY>\n") +
                             GroupEntry("5", "A", "парку А") + GroupEntry("7", "A", "парку А") +
                             GroupEntry("3", "C", "парку С") + GroupEntry("9", "B", "парку Б") +
                             GroupEntry("1", "B", "парку Б") + "</BODY>\n");
    install->WriteCp1251("Dic/dic_TEST_FILL.xml", kFillDic);
    install->WriteCp1251("Xsl/FIXTURE/COPY.xsl", kCopy);
    install->WriteCp1251("Xsl/FIXTURE/ECHO_TRA.xsl", kEchoTra);
    install->WriteCp1251("Xsl/FIXTURE/SECOND.xsl", kSecond);
    install->WriteCp1251("Xsl/FIXTURE/MERGE.xsl", kMerge);
    Reload();
}

void ActTest::TearDown() {
    // acts is reset before xml because it was built from *xml.
    acts.reset();
    xml.reset();
    install.reset();
    // Resets the language so a test that switched to RUS does not carry it into the next one.
    pub_LANG::SetCode("UKR");
}

void ActTest::Reload() {
    // The old collection goes first, before the cls_XML it was built on is replaced.
    acts.reset();
    xml = std::make_unique<cls_XML>();
    // ASSERT_TRUE returns from Reload on failure, which leaves acts empty.
    ASSERT_TRUE(xml->Load("123456"));
    acts = std::make_unique<cls_TRAs>(*xml);
}

cls_TRA& ActTest::Act(const std::string& tid) {
    // The collection is keyed by "T" + TID, so Act("12345601") looks up "T12345601".
    cls_TRA* act = acts->Item("T" + tid);
    EXPECT_NE(act, nullptr) << tid;
    return *act;
}

}  // namespace awtest
