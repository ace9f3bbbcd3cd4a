<?xml version="1.0" encoding="windows-1251"?>
<!-- Групи сторінок ТРА для вікна друку. Вхід - шаблон форми ТРА (Dot/dot_DU41*_*.xml).
     Результат: BODY з ITEM на кожну групу сторінок: перший пункт шаблону, що не є
     додатком, з цим START_PAGE_NUM (більше 0); CODE - код пункту, текст - його назва. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:template match="/">
    <BODY>
      <xsl:for-each select="//BODY/ITEM[number(@START_PAGE_NUM) &gt; 0][not(number(@PR_ADDITION) = 1)]">
        <xsl:variable name="page" select="number(@START_PAGE_NUM)"/>
        <xsl:if test="not(preceding-sibling::ITEM[number(@START_PAGE_NUM) = $page][not(number(@PR_ADDITION) = 1)])">
          <ITEM CODE="{@CODE}"><xsl:value-of select="@NAME"/></ITEM>
        </xsl:if>
      </xsl:for-each>
    </BODY>
  </xsl:template>
</xsl:stylesheet>
