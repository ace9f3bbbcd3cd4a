<?xml version="1.0" encoding="windows-1251"?>
<!-- Парки акта для вибору в пунктах ТРА.
     Параметр v_TRA_CODE - TID акта: усі парки станції (6 цифр), парки системи парків
     (8 цифр) або сам парк (10 цифр).
     Результат: BODY з ITEM на кожен парк з ненульовим кодом у порядку документа;
       CODE_OBJ - код парку; NAME - повна назва парку. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_TRA_CODE" select="''"/>

  <xsl:template match="/">
    <xsl:variable name="t" select="normalize-space($v_TRA_CODE)"/>
    <BODY>
      <xsl:for-each select="/*/STATION/PARKI/PARK_SYSTEM[string-length($t) &lt; 8 or number(@CODE) = number(substring($t, 7, 2))]
                            /PARK[number(@CODE) != 0][string-length($t) &lt; 10 or number(@CODE) = number(substring($t, 9, 2))]">
        <ITEM CODE_OBJ="{@CODE}">
          <NAME><xsl:value-of select="@NAME_FULL"/></NAME>
        </ITEM>
      </xsl:for-each>
    </BODY>
  </xsl:template>
</xsl:stylesheet>
