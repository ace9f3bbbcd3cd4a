<?xml version="1.0" encoding="windows-1251"?>
<!-- Новий ТРА за формою ДУ-41а для станції, системи парків або парку.
     Редактор ТРА перед перетворенням задає змінні v_TID (TID нового акта) та v_DATE
     (дата і час створення).
     Результат: елемент TRA з TID, DU41A="1" та DATE_UPDATE; у ньому заздалегідь
     заповнені пункти 010101 (прилеглі перегони з кількістю головних колій) та 020000
     (колії акта: вибір колії заповнює призначення, довжини й місткість при відкритті). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:variable name="v_TID" select="''"/>
  <xsl:variable name="v_DATE" select="''"/>

  <xsl:variable name="stations" select="document('../../Dic/dic_STATION.xml')"/>
  <xsl:variable name="t" select="normalize-space(string($v_TID))"/>

  <xsl:template match="/">
    <xsl:variable name="station" select="/*/STATION[1]"/>
    <TRA TID="{$t}" DU41A="1" DATE_UPDATE="{$v_DATE}">
      <xsl:if test="string-length($t) = 6">
        <ITEM CODE="010101" DATE_UPDATE="{$v_DATE}">
          <xsl:for-each select="($stations//STATION[number(@CODE) = number($station/@CODE)])[1]/PEREGON">
            <xsl:variable name="ref" select="number(@STATION_CODE_REF)"/>
            <xsl:if test="$ref &gt; 0 and not(preceding-sibling::PEREGON[number(@STATION_CODE_REF) = $ref])">
              <TR>
                <TD><FIELD><REF CODE="{$ref}"/></FIELD></TD>
                <TD><FIELD><xsl:if test="number(@TRACK_COUNT) &gt; 0"><REF CODE="{number(@TRACK_COUNT)}"/></xsl:if></FIELD></TD>
              </TR>
            </xsl:if>
          </xsl:for-each>
        </ITEM>
      </xsl:if>
      <ITEM CODE="020000" DATE_UPDATE="{$v_DATE}">
        <xsl:for-each select="/*/STATION/PARKI/PARK_SYSTEM[string-length($t) &lt; 8 or number(@CODE) = number(substring($t, 7, 2))]
                              /PARK[string-length($t) &lt; 10 or number(@CODE) = number(substring($t, 9, 2))]/TRACK[not(number(@PR_NACTIVE) = 1)]">
          <TR>
            <TD><FIELD TEXT=""/></TD>
            <TD><FIELD><REF CODE="{@CODE}"/></FIELD></TD>
          </TR>
        </xsl:for-each>
      </ITEM>
    </TRA>
  </xsl:template>
</xsl:stylesheet>
