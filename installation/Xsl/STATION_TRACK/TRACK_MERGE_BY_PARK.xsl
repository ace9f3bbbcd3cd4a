<?xml version="1.0" encoding="windows-1251"?>
<!-- Об'єднання клітинок колій у друкованій таблиці норм закріплення: рядки колій
     одного парку йдуть одним блоком під назвою парку.
     Результат: ITEM на кожну колію;
       CODE_OBJ - код колії; MERGE_CODE - код парку (0 - колії поза парками);
       MERGE_TEXT - заголовок блоку (назва парку); PRINT_TEXT - номер колії у друку. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
  <xsl:include href="TRACK_NAME.xsl"/>

  <xsl:template match="/">
    <BODY>
      <xsl:for-each select="/*/STATION/PARKI/PARK_SYSTEM/PARK/TRACK">
        <ITEM CODE_OBJ="{@CODE}" MERGE_CODE="{number(../@CODE)}">
          <MERGE_TEXT><xsl:if test="number(../@CODE) != 0"><xsl:value-of select="../@NAME_FULL"/></xsl:if></MERGE_TEXT>
          <PRINT_TEXT><UKR>Колія № <xsl:call-template name="track-number"/></UKR><RUS>Путь № <xsl:call-template name="track-number"/></RUS></PRINT_TEXT>
        </ITEM>
      </xsl:for-each>
    </BODY>
  </xsl:template>
</xsl:stylesheet>
