<?xml version="1.0" encoding="windows-1251"?>
<!-- Колії, для яких калькулятор норм закріплення зберіг розрахунки з нормами, - для
     імпорту норм у пункт ТРА.
     Результат: BODY з ITEM на кожну таку колію в порядку документа;
       CODE_OBJ - код колії; NAME - "Колія № 12а (Парк А)" українською та російською. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
  <xsl:include href="TRACK_NAME.xsl"/>

  <xsl:template match="/">
    <BODY>
      <xsl:for-each select="/*/STATION/PARKI/PARK_SYSTEM/PARK/TRACK[CALCs/CALC/NORM]">
        <xsl:variable name="park"><xsl:if test="number(../@CODE) != 0"> (<xsl:value-of select="../@NAME_FULL"/>)</xsl:if></xsl:variable>
        <ITEM CODE_OBJ="{@CODE}">
          <NAME>
            <UKR>Колія № <xsl:call-template name="track-number"/><xsl:value-of select="$park"/></UKR>
            <RUS>Путь № <xsl:call-template name="track-number"/><xsl:value-of select="$park"/></RUS>
          </NAME>
        </ITEM>
      </xsl:for-each>
    </BODY>
  </xsl:template>
</xsl:stylesheet>
