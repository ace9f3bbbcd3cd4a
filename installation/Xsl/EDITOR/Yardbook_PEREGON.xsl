<?xml version="1.0" encoding="windows-1251"?>
<!-- Суміжні станції роздільного пункту - напрямки спуску ухилів колій.
     Документ роздільного пункту не містить перегонів, тому їх беремо зі списку
     роздільних пунктів мережі Dic/dic_STATION.xml (STATION/PEREGON), який
     лежить у встановленні поруч: шлях відносно цього файлу Xsl/EDITOR/.
     Результат: BODY з ITEM у порядку перегонів у списку, першим - ITEM з кодом 0
     і назвою з трьох дефісів (напрямок не вибрано);
       CODE_OBJ - код ЄСР суміжної станції (зберігається в TRACK/@..._PEREGON_CODE_REF);
       NAME - назва суміжної станції українською та російською; станція, якої немає
         у списку, називається своїм кодом. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:variable name="stations" select="document('../../Dic/dic_STATION.xml')"/>
  <xsl:variable name="code" select="number((//STATION)[1]/@CODE)"/>

  <xsl:template match="/">
    <BODY>
      <ITEM CODE_OBJ="0">
        <NAME><UKR>---</UKR><RUS>---</RUS></NAME>
      </ITEM>
      <xsl:for-each select="($stations//STATION[number(@CODE) = $code])[1]/PEREGON">
        <xsl:variable name="ref" select="number(@STATION_CODE_REF)"/>
        <xsl:if test="$ref &gt; 0 and not(preceding-sibling::PEREGON[number(@STATION_CODE_REF) = $ref])">
          <xsl:variable name="other" select="($stations//STATION[number(@CODE) = $ref])[1]"/>
          <ITEM CODE_OBJ="{$ref}">
            <NAME>
              <UKR><xsl:call-template name="name"><xsl:with-param name="text" select="$other/@NAME_FULL_UKR"/><xsl:with-param name="ref" select="$ref"/></xsl:call-template></UKR>
              <RUS><xsl:call-template name="name"><xsl:with-param name="text" select="$other/@NAME_FULL_RUS"/><xsl:with-param name="ref" select="$ref"/></xsl:call-template></RUS>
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
