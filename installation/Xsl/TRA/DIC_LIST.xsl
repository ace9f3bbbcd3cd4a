<?xml version="1.0" encoding="windows-1251"?>
<!-- Список вибору з довідника: усі ITEM довідника в порядку документа під одним BODY
     (довідники Dic/ зберігають ITEM безпосередньо в корені). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
  <xsl:template match="/">
    <BODY><xsl:copy-of select="//ITEM"/></BODY>
  </xsl:template>
</xsl:stylesheet>
