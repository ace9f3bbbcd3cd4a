<?xml version="1.0" encoding="windows-1251"?>
<!-- Хто знімає закріплення вагонів: посади словника JOB з PR_BOOT_REMOVE = 1,
     в порядку словника. Кожен ITEM: CODE_OBJ і NAME. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:template match="/">
    <LIST>
      <xsl:for-each select="//ITEM[number(@PR_BOOT_REMOVE) = 1]">
        <ITEM CODE_OBJ="{@CODE_OBJ}">
          <xsl:copy-of select="NAME"/>
        </ITEM>
      </xsl:for-each>
    </LIST>
  </xsl:template>
</xsl:stylesheet>
