<?xml version="1.0" encoding="windows-1251"?>
<!-- Колії акта для пункту "Станційні колії, їх призначення та місткість": вибір колії
     заповнює рядок таблиці даними редактора парків і колій.
     Параметр v_TRA_CODE - TID акта ('322905', '32290501', '3229050102'): колії станції,
     системи парків або парку.
     Результат: BODY з TR на кожну колію (CODE - код колії), у TR:
       NAME - номер колії;
       UNIT COLUMN FIELD - текст поля рядка: 2/1 номер колії, 3/1 призначення,
         4/1 і 4/2 корисна довжина в парному і непарному напрямку, 5/1 місткість. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
  <xsl:include href="TRACK_NAME.xsl"/>

  <xsl:param name="v_TRA_CODE" select="''"/>
  <xsl:variable name="dest" select="document('../../Dic/dic_TRACK_DEST.xml')"/>

  <xsl:template match="/">
    <BODY>
      <xsl:call-template name="act-tracks"><xsl:with-param name="tid" select="$v_TRA_CODE"/></xsl:call-template>
    </BODY>
  </xsl:template>

  <xsl:template match="TRACK" mode="act">
    <xsl:variable name="d" select="($dest//ITEM[number(@CODE_OBJ) = number(current()/@DEST_CODE_REF)])[1]/NAME"/>
    <xsl:variable name="op" select="normalize-space(@OPERATION_TEXT)"/>
    <TR CODE="{@CODE}">
      <NAME><xsl:call-template name="track-number"/></NAME>
      <UNIT COLUMN="2" FIELD="1"><xsl:call-template name="track-number"/></UNIT>
      <UNIT COLUMN="3" FIELD="1">
        <!-- "головна колія", але "запобіжний тупик": слово "колія" ("путь") стоїть лише
             після прикметника. -->
        <UKR><xsl:value-of select="$d/UKR"/><xsl:if test="substring($d/UKR, string-length($d/UKR)) = 'а'"> колія</xsl:if><xsl:if test="$op != ''"> для <xsl:value-of select="$op"/></xsl:if></UKR>
        <RUS><xsl:value-of select="$d/RUS"/><xsl:if test="substring($d/RUS, string-length($d/RUS)) = 'й'"> путь</xsl:if><xsl:if test="$op != ''"> для <xsl:value-of select="$op"/></xsl:if></RUS>
      </UNIT>
      <UNIT COLUMN="4" FIELD="1"><xsl:value-of select="@LENGTH_EVEN"/></UNIT>
      <UNIT COLUMN="4" FIELD="2"><xsl:value-of select="@LENGTH_ODD"/></UNIT>
      <UNIT COLUMN="5" FIELD="1">
        <xsl:choose>
          <xsl:when test="number(@CAPACITY_ODD) &lt; number(@CAPACITY_EVEN)"><xsl:value-of select="@CAPACITY_ODD"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="@CAPACITY_EVEN"/></xsl:otherwise>
        </xsl:choose>
      </UNIT>
    </TR>
  </xsl:template>
</xsl:stylesheet>
