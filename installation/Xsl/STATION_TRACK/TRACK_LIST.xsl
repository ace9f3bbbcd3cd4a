<?xml version="1.0" encoding="windows-1251"?>
<!-- Станційні колії для вибору в пунктах ТРА.
     Параметр v_CODE_LIMIT - код парку (PARK/@CODE), колії якого потрібні; 0 - колії,
     що не об'єднані в парки; без параметра (-1) - усі колії станції.
     Результат: BODY з ITEM на кожну колію в порядку документа;
       CODE_OBJ - код колії; PARK_CODE_REF - код її парку;
       NAME - номер колії з літерою ("12а"), колія без номера - "б/н". -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
  <xsl:include href="TRACK_NAME.xsl"/>

  <xsl:param name="v_CODE_LIMIT" select="-1"/>

  <xsl:template match="/">
    <BODY>
      <xsl:choose>
        <xsl:when test="number($v_CODE_LIMIT) &lt; 0">
          <xsl:apply-templates select="/*/STATION/PARKI/PARK_SYSTEM/PARK/TRACK"/>
        </xsl:when>
        <xsl:when test="number($v_CODE_LIMIT) = 0">
          <xsl:apply-templates select="/*/STATION/PARKI/PARK_SYSTEM[number(@CODE) = 0]/PARK[number(@CODE) = 0]/TRACK"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:apply-templates select="/*/STATION/PARKI/PARK_SYSTEM/PARK[number(@CODE) = number($v_CODE_LIMIT)]/TRACK"/>
        </xsl:otherwise>
      </xsl:choose>
    </BODY>
  </xsl:template>

  <xsl:template match="TRACK">
    <ITEM CODE_OBJ="{@CODE}" PARK_CODE_REF="{../@CODE}">
      <NAME>
        <UKR><xsl:call-template name="track-number"><xsl:with-param name="lang" select="'UKR'"/></xsl:call-template></UKR>
        <RUS><xsl:call-template name="track-number"><xsl:with-param name="lang" select="'RUS'"/></xsl:call-template></RUS>
      </NAME>
    </ITEM>
  </xsl:template>
</xsl:stylesheet>
