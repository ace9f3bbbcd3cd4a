<?xml version="1.0" encoding="windows-1251"?>
<!-- Поля пунктів ТРА, у яких вибирають об'єкти одного виду: за ними редактори
     парків і колій та маневрових районів прибирають посилання на видалений об'єкт.
     Вхід: шаблон форми ТРА (Dot/dot_DU41_ukr.xml, Dot/dot_DU41a_ukr.xml).
     Параметр v_TAG - вид об'єкта рядковим літералом XPath: 'PARK_SYSTEM', 'PARK',
     'PARK/TRACK', 'MREGION', 'MGROUP'.
     Поле бере значення з об'єктів виду, коли воно зберігає посилання (тип 2 або 3
     без TEXT_EDIT="1"), його джерело - документ роздільного пункту (SRC_DIC порожній),
     а перетворення вибору SRC_XSL лежить у теці виду:
       PARK_SYSTEM - STATION_PARK_SYSTEM\..., PARK - STATION_PARK\...,
       PARK/TRACK - STATION_TRACK\..., MREGION - STATION_MREGION\...,
       MGROUP - STATION_MGROUP\... (регістр літер і вид косої риски не важливі).
     Результат: LINKs з ITEM на кожне таке поле:
       ITEM_CODE_REF - код пункту (ITEM/@CODE шаблону),
       COLUMN_CODE_REF - номер стовпця таблиці пункту від 1,
       FIELD_CODE_REF - номер поля в комірці стовпця від 1. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_TAG" select="''"/>

  <xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz\'"/>
  <xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ/'"/>

  <xsl:variable name="folder">
    <xsl:choose>
      <xsl:when test="$v_TAG = 'PARK_SYSTEM'">STATION_PARK_SYSTEM</xsl:when>
      <xsl:when test="$v_TAG = 'PARK'">STATION_PARK</xsl:when>
      <xsl:when test="$v_TAG = 'PARK/TRACK'">STATION_TRACK</xsl:when>
      <xsl:when test="$v_TAG = 'MREGION'">STATION_MREGION</xsl:when>
      <xsl:when test="$v_TAG = 'MGROUP'">STATION_MGROUP</xsl:when>
    </xsl:choose>
  </xsl:variable>

  <xsl:template match="/">
    <LINKs TAG="{$v_TAG}">
      <xsl:if test="string($folder) != ''">
        <xsl:for-each select="//ITEM[@CODE]/TABLE/COLGROUP/COL/FIELD">
          <xsl:variable name="source" select="translate(normalize-space(@SRC_XSL), $lower, $upper)"/>
          <xsl:if test="(number(@TYPE_CODE_REF) = 2 or number(@TYPE_CODE_REF) = 3)
                        and not(number(@TEXT_EDIT) = 1)
                        and normalize-space(@SRC_DIC) = ''
                        and substring-before($source, '/') = $folder">
            <ITEM ITEM_CODE_REF="{ancestor::ITEM[1]/@CODE}"
                  COLUMN_CODE_REF="{count(parent::COL/preceding-sibling::COL) + 1}"
                  FIELD_CODE_REF="{count(preceding-sibling::FIELD) + 1}"/>
          </xsl:if>
        </xsl:for-each>
      </xsl:if>
    </LINKs>
  </xsl:template>
</xsl:stylesheet>
