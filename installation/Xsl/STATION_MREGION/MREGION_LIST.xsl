<?xml version="1.0" encoding="windows-1251"?>
<!-- Маневрові райони станції (дані редактора маневрових районів) для пунктів ТРА.
     Результат: BODY з ITEM на кожен район у порядку документа;
       CODE_OBJ - код району; NAME - номер району ("№ 2"), район, номер якого не
       показують у ТРА, - без номера. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:template match="/">
    <BODY>
      <xsl:for-each select="/*/STATION/MANEVRY/MREGION">
        <ITEM CODE_OBJ="{@CODE}">
          <NAME>
            <xsl:choose>
              <xsl:when test="number(@PR_SHOW_NUM) = 0"><UKR>(без номера)</UKR><RUS>(без номера)</RUS></xsl:when>
              <xsl:otherwise>№ <xsl:value-of select="@NUM"/></xsl:otherwise>
            </xsl:choose>
          </NAME>
        </ITEM>
      </xsl:for-each>
    </BODY>
  </xsl:template>
</xsl:stylesheet>
