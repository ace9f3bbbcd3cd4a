<?xml version="1.0" encoding="windows-1251"?>
<!-- Посади з Dic/dic_JOB.xml, працівники яких закріплюють вагонів гальмівними башмаками
     (PR_BOOT_SET = 1), - список вибору пункту ТРА про норми закріплення.
     Результат: BODY з ITEM CODE_OBJ і NAME у порядку довідника. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
  <xsl:template match="/">
    <BODY>
      <xsl:for-each select="//ITEM[number(@PR_BOOT_SET) = 1]">
        <ITEM CODE_OBJ="{@CODE_OBJ}"><xsl:copy-of select="NAME"/></ITEM>
      </xsl:for-each>
    </BODY>
  </xsl:template>
</xsl:stylesheet>
