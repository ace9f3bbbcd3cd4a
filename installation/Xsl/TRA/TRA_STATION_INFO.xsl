<?xml version="1.0" encoding="windows-1251"?>
<!-- Дані для запропонованого тексту характеристики роздільного пункту (перший крок;
     другий - TRA_STATION_INFO_TEXT).
     Параметр v_TRA_CODE - TID акта.
     Результат: INFO з назвами станції, кодами типу, класу й характеру роботи, назвою
     системи парків або парку акта, кількістю колій і парків акта та перегонів. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_TRA_CODE" select="''"/>
  <xsl:variable name="stations" select="document('../../Dic/dic_STATION.xml')"/>

  <xsl:template match="/">
    <xsl:variable name="t" select="normalize-space($v_TRA_CODE)"/>
    <xsl:variable name="s" select="/*/STATION[1]"/>
    <xsl:variable name="systems" select="$s/PARKI/PARK_SYSTEM[string-length($t) &lt; 8 or number(@CODE) = number(substring($t, 7, 2))]"/>
    <xsl:variable name="parks" select="$systems/PARK[string-length($t) &lt; 10 or number(@CODE) = number(substring($t, 9, 2))]"/>
    <INFO TID="{$t}" NAME_UKR="{$s/@NAME_FULL_UKR}" NAME_RUS="{$s/@NAME_FULL_RUS}" TYPE="{number($s/@TYPE_CODE_REF)}"
          CLASS="{number($s/@CLASS_CODE_REF)}" CHAR="{number($s/@CHAR_CODE_REF)}"
          TRACKS="{count($parks/TRACK)}" PARKS="{count($parks[number(@CODE) != 0])}"
          PEREGONS="{count(($stations//STATION[number(@CODE) = number($s/@CODE)])[1]/PEREGON)}">
      <xsl:attribute name="OBJECT">
        <xsl:choose>
          <xsl:when test="string-length($t) = 10"><xsl:value-of select="$parks[1]/@NAME_FULL"/></xsl:when>
          <xsl:when test="string-length($t) = 8"><xsl:value-of select="$systems[1]/@NAME_FULL"/></xsl:when>
        </xsl:choose>
      </xsl:attribute>
    </INFO>
  </xsl:template>
</xsl:stylesheet>
