<?xml version="1.0" encoding="windows-1251"?>
<!-- Маневрові райони станції для лівого дерева редактора маневрових районів.
     Результат: BODY з ITEM на кожен район (MANEVRY/MREGION) в порядку документа;
       CODE_OBJ - код району; UKR, RUS - текст вузла ("Маневровий район №1").
     Район, номер якого не показується в пунктах ТРА, позначено в дужках. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:template match="/">
    <BODY>
      <xsl:apply-templates select="//STATION/MANEVRY/MREGION"/>
    </BODY>
  </xsl:template>

  <xsl:template match="MREGION">
    <xsl:variable name="hidden" select="string(@PR_SHOW_NUM) != '' and number(@PR_SHOW_NUM) = 0"/>
    <ITEM CODE_OBJ="{@CODE}">
      <UKR>
        <xsl:value-of select="concat('Маневровий район №', normalize-space(@NUM))"/>
        <xsl:if test="$hidden"> (номер не показується в ТРА)</xsl:if>
      </UKR>
      <RUS>
        <xsl:value-of select="concat('Маневровый район №', normalize-space(@NUM))"/>
        <xsl:if test="$hidden"> (номер не показывается в ТРА)</xsl:if>
      </RUS>
    </ITEM>
  </xsl:template>
</xsl:stylesheet>
