<?xml version="1.0" encoding="windows-1251"?>
<!-- Групи колій маневрового району для пунктів ТРА.
     Параметр v_CODE_LIMIT - код району (MREGION/@CODE); 0 - групи всіх районів.
     Результат: BODY з ITEM на кожну групу в порядку документа;
       CODE_OBJ - код групи; NAME - парк групи, колії ("всі колії" або номери) і опис. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
  <xsl:include href="../STATION_TRACK/TRACK_NAME.xsl"/>

  <xsl:param name="v_CODE_LIMIT" select="0"/>
  <xsl:key name="park" match="PARK" use="number(@CODE)"/>
  <xsl:key name="track" match="TRACK" use="number(@CODE)"/>

  <xsl:template match="/">
    <BODY>
      <xsl:for-each select="/*/STATION/MANEVRY/MREGION[number($v_CODE_LIMIT) = 0 or number(@CODE) = number($v_CODE_LIMIT)]/MGROUP">
        <xsl:variable name="park" select="key('park', number(@PARK_CODE_REF))[1]"/>
        <xsl:variable name="name" select="normalize-space(@NAME)"/>
        <ITEM CODE_OBJ="{@CODE}">
          <NAME>
            <UKR>
              <xsl:call-template name="park"><xsl:with-param name="park" select="$park"/><xsl:with-param name="none">станція</xsl:with-param></xsl:call-template>
              <xsl:choose>
                <xsl:when test="number(@PR_ALL_TRACK) = 1">: всі колії</xsl:when>
                <xsl:otherwise>: колії <xsl:call-template name="tracks"/></xsl:otherwise>
              </xsl:choose>
              <xsl:if test="$name != ''">, <xsl:value-of select="$name"/></xsl:if>
            </UKR>
            <RUS>
              <xsl:call-template name="park"><xsl:with-param name="park" select="$park"/><xsl:with-param name="none">станция</xsl:with-param></xsl:call-template>
              <xsl:choose>
                <xsl:when test="number(@PR_ALL_TRACK) = 1">: все пути</xsl:when>
                <xsl:otherwise>: пути <xsl:call-template name="tracks"/></xsl:otherwise>
              </xsl:choose>
              <xsl:if test="$name != ''">, <xsl:value-of select="$name"/></xsl:if>
            </RUS>
          </NAME>
        </ITEM>
      </xsl:for-each>
    </BODY>
  </xsl:template>

  <xsl:template name="park">
    <xsl:param name="park"/>
    <xsl:param name="none"/>
    <xsl:choose>
      <xsl:when test="$park and number($park/@CODE) != 0"><xsl:value-of select="$park/@NAME_FULL"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$none"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="tracks">
    <xsl:for-each select="TRACK_REF[normalize-space(@STATION_TRACK_CODE_REF) != '']">
      <xsl:if test="position() &gt; 1">, </xsl:if>
      <xsl:for-each select="key('track', number(@STATION_TRACK_CODE_REF))[1]"><xsl:call-template name="track-number"/></xsl:for-each>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
