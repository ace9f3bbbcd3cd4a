<?xml version="1.0" encoding="windows-1251"?>
<!-- Типи профілю, які новий розрахунок пропонує для обчисленого типу
     ділянки v_PROFILE_CODE_REF: ті типи словника RNZ_PROFILE_TYPE, в
     атрибуті OFFER_FOR яких він є; обчислений тип - першим. Кожен ITEM:
     CODE_OBJ (тип) і NAME. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
  <xsl:param name="v_PROFILE_CODE_REF" select="0"/>

  <xsl:template match="/">
    <xsl:variable name="code" select="concat(' ', number($v_PROFILE_CODE_REF), ' ')"/>
    <LIST>
      <xsl:for-each select="//ITEM[contains(concat(' ', normalize-space(@OFFER_FOR), ' '), $code)]">
        <xsl:sort select="number(number(@CODE_OBJ) != number($v_PROFILE_CODE_REF))" data-type="number"/>
        <xsl:sort select="number(@CODE_OBJ)" data-type="number"/>
        <ITEM CODE_OBJ="{@CODE_OBJ}">
          <xsl:copy-of select="NAME"/>
        </ITEM>
      </xsl:for-each>
    </LIST>
  </xsl:template>
</xsl:stylesheet>
