<?xml version="1.0" encoding="windows-1251"?>
<!-- Перегони, що прилягають до роздільного пункту, для пунктів ТРА про прилеглі перегони.
     Документ роздільного пункту перегонів не містить: їх беремо зі списку роздільних
     пунктів мережі Dic/dic_STATION.xml (STATION/PEREGON), шлях відносно цієї теки.
     Результат: BODY з ITEM у порядку перегонів у списку;
       CODE_OBJ - код ЄСР суміжного роздільного пункту;
       NAME - "Станція - Суміжна" українською та російською (суміжний пункт, якого немає
         у списку, називається своїм кодом);
       TRACK_COUNT - кількість головних колій перегону (код Dic/dic_PEREGON_TRACKS.xml). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:variable name="stations" select="document('../../Dic/dic_STATION.xml')"/>
  <xsl:variable name="station" select="/*/STATION[1]"/>
  <xsl:variable name="code" select="number($station/@CODE)"/>

  <xsl:template match="/">
    <BODY>
      <xsl:for-each select="($stations//STATION[number(@CODE) = $code])[1]/PEREGON">
        <xsl:variable name="ref" select="number(@STATION_CODE_REF)"/>
        <xsl:if test="$ref &gt; 0 and not(preceding-sibling::PEREGON[number(@STATION_CODE_REF) = $ref])">
          <xsl:variable name="other" select="($stations//STATION[number(@CODE) = $ref])[1]"/>
          <ITEM CODE_OBJ="{$ref}" TRACK_COUNT="{@TRACK_COUNT}">
            <NAME>
              <UKR><xsl:value-of select="$station/@NAME_FULL_UKR"/> - <xsl:call-template name="name"><xsl:with-param name="text" select="$other/@NAME_FULL_UKR"/><xsl:with-param name="ref" select="$ref"/></xsl:call-template></UKR>
              <RUS><xsl:value-of select="$station/@NAME_FULL_RUS"/> - <xsl:call-template name="name"><xsl:with-param name="text" select="$other/@NAME_FULL_RUS"/><xsl:with-param name="ref" select="$ref"/></xsl:call-template></RUS>
            </NAME>
          </ITEM>
        </xsl:if>
      </xsl:for-each>
    </BODY>
  </xsl:template>

  <xsl:template name="name">
    <xsl:param name="text"/>
    <xsl:param name="ref"/>
    <xsl:choose>
      <xsl:when test="normalize-space($text) != ''"><xsl:value-of select="$text"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$ref"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
