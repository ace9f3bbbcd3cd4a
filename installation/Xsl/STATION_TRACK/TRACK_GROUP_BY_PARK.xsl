<?xml version="1.0" encoding="windows-1251"?>
<!-- Колії станції, згруповані за парками, для тексту вибраних колій: "колії №№ 3, 5
     (Парк А); колія № 7 (Сортувальний парк)".
     Результат: ITEM на кожну колію в порядку документа (колії парку поспіль);
       ITEM_CODE - код колії; GROUP_CODE - код парку; GROUP_DIVIDER - між групами;
       ITEM_TEXT - номер колії; GROUP_TEXT_BEFORE_/AFTER_SINGLE|MULTI - тексти навколо
       групи з однієї або кількох колій. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
  <xsl:include href="TRACK_NAME.xsl"/>

  <xsl:template match="/">
    <BODY>
      <xsl:for-each select="/*/STATION/PARKI/PARK_SYSTEM/PARK">
        <xsl:variable name="park" select="normalize-space(@NAME_FULL)"/>
        <xsl:variable name="after"><xsl:if test="number(@CODE) != 0 and $park != ''"> (<xsl:value-of select="$park"/>)</xsl:if></xsl:variable>
        <xsl:for-each select="TRACK">
          <ITEM ITEM_CODE="{@CODE}" GROUP_CODE="{../@CODE}" GROUP_DIVIDER="; ">
            <ITEM_TEXT><xsl:call-template name="track-number"/></ITEM_TEXT>
            <GROUP_TEXT_BEFORE_SINGLE><UKR>колія № </UKR><RUS>путь № </RUS></GROUP_TEXT_BEFORE_SINGLE>
            <GROUP_TEXT_BEFORE_MULTI><UKR>колії №№ </UKR><RUS>пути №№ </RUS></GROUP_TEXT_BEFORE_MULTI>
            <GROUP_TEXT_AFTER_SINGLE><xsl:value-of select="$after"/></GROUP_TEXT_AFTER_SINGLE>
            <GROUP_TEXT_AFTER_MULTI><xsl:value-of select="$after"/></GROUP_TEXT_AFTER_MULTI>
          </ITEM>
        </xsl:for-each>
      </xsl:for-each>
    </BODY>
  </xsl:template>
</xsl:stylesheet>
