<?xml version="1.0" encoding="windows-1251"?>
<!-- Колії одного парку для списку колій діалогу групи колій.
     Параметр v_PARK_CODE_REF - код парку (PARK/@CODE); 0 - колії, які не об'єднані в парки.
     Результат: BODY з ITEM на кожну колію парку в порядку документа;
       CODE_OBJ - код колії; UKR, RUS - текст ("Колія №12а"). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_PARK_CODE_REF" select="-1"/>

  <xsl:template match="/">
    <BODY>
      <xsl:apply-templates select="(//STATION/PARKI//PARK[number(@CODE) = number($v_PARK_CODE_REF)])[1]/TRACK"/>
    </BODY>
  </xsl:template>

  <xsl:template match="TRACK">
    <xsl:variable name="num" select="concat(normalize-space(@NUM), normalize-space(@LIT))"/>
    <ITEM CODE_OBJ="{@CODE}">
      <xsl:choose>
        <xsl:when test="$num != ''">
          <UKR><xsl:value-of select="concat('Колія №', $num)"/></UKR>
          <RUS><xsl:value-of select="concat('Путь №', $num)"/></RUS>
        </xsl:when>
        <xsl:otherwise>
          <UKR>Колія без номера</UKR>
          <RUS>Путь без номера</RUS>
        </xsl:otherwise>
      </xsl:choose>
    </ITEM>
  </xsl:template>
</xsl:stylesheet>
