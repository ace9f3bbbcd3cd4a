<?xml version="1.0" encoding="windows-1251"?>
<!-- Кількість головних колій перегонів, другий крок: до кожного коду першого кроку
     (PEREGON_TRACK_COUNT1) - текст, що друкується після назви перегону, з
     Dic/dic_PEREGON_TRACKS.xml ("(двоколійний)").
     Результат: BODY з ITEM CODE_OBJ і NAME українською та російською. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:variable name="counts" select="document('../../Dic/dic_PEREGON_TRACKS.xml')"/>

  <xsl:template match="/">
    <BODY>
      <xsl:for-each select="//ITEM">
        <xsl:variable name="entry" select="($counts//ITEM[number(@CODE_OBJ) = number(current()/@CODE_OBJ)])[1]"/>
        <xsl:if test="$entry">
          <ITEM CODE_OBJ="{@CODE_OBJ}">
            <NAME><xsl:copy-of select="$entry/NAME_PRINT/*"/></NAME>
          </ITEM>
        </xsl:if>
      </xsl:for-each>
    </BODY>
  </xsl:template>
</xsl:stylesheet>
