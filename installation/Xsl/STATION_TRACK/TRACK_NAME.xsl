<?xml version="1.0" encoding="windows-1251"?>
<!-- Номер колії так, як його пишуть у ТРА: номер з літерою ("12а"), колія з самою
     літерою - літера, колія без номера - "б/н". Включається в інші перетворення
     теки; контекст - елемент TRACK. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template name="track-number">
    <xsl:param name="lang" select="'UKR'"/>
    <xsl:variable name="lit" select="normalize-space(@LIT)"/>
    <xsl:choose>
      <xsl:when test="number(@NUM) &gt; 0"><xsl:value-of select="concat(number(@NUM), $lit)"/></xsl:when>
      <xsl:when test="$lit != ''"><xsl:value-of select="$lit"/></xsl:when>
      <xsl:otherwise>б/н</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Колії акта: усі колії станції для ТРА станції (6 цифр), колії системи парків
       для ТРА системи (8 цифр), колії парку для ТРА парку (10 цифр). -->
  <xsl:template name="act-tracks">
    <xsl:param name="tid"/>
    <xsl:variable name="t" select="normalize-space($tid)"/>
    <xsl:apply-templates mode="act" select="/*/STATION/PARKI/PARK_SYSTEM[string-length($t) &lt; 8 or number(@CODE) = number(substring($t, 7, 2))]
                                            /PARK[string-length($t) &lt; 10 or number(@CODE) = number(substring($t, 9, 2))]/TRACK"/>
  </xsl:template>
</xsl:stylesheet>
