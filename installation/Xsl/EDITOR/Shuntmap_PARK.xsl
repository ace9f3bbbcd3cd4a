<?xml version="1.0" encoding="windows-1251"?>
<!-- Парки станції для списку парків діалогу групи колій, назви у називному відмінку.
     Результат: BODY з ITEM на кожен парк, що має колії, в порядку документа, колії
     станції поза парками (парк з кодом 0) першими;
       CODE_OBJ - код парку; UKR, RUS - назва ("Парк А"). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:template match="/">
    <BODY>
      <xsl:apply-templates select="(//STATION/PARKI//PARK[number(@CODE) = 0][TRACK])[1]"/>
      <xsl:apply-templates select="//STATION/PARKI//PARK[number(@CODE) != 0]"/>
    </BODY>
  </xsl:template>

  <xsl:template match="PARK">
    <xsl:variable name="name">
      <xsl:choose>
        <xsl:when test="normalize-space(@NAME_FULL) != ''"><xsl:value-of select="normalize-space(@NAME_FULL)"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="normalize-space(@NAME_FULL)"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <ITEM CODE_OBJ="{@CODE}">
      <xsl:choose>
        <xsl:when test="number(@CODE) = 0">
          <UKR>Станція (колії, які не об'єднані в парки)</UKR>
          <RUS>Станция (пути, не объединённые в парки)</RUS>
        </xsl:when>
        <xsl:otherwise>
          <UKR><xsl:value-of select="$name"/></UKR>
          <RUS><xsl:value-of select="$name"/></RUS>
        </xsl:otherwise>
      </xsl:choose>
    </ITEM>
  </xsl:template>
</xsl:stylesheet>
