<?xml version="1.0" encoding="windows-1251"?>
<!-- Групи колій одного маневрового району для правого дерева редактора маневрових
     районів і для очищення посилань при видаленні району.
     Параметр v_MREGION_CODE_REF - код району (MREGION/@CODE).
     Результат: BODY з ITEM на кожну групу (MGROUP) району в порядку документа;
       CODE_OBJ - код групи; UKR, RUS - текст вузла:
       "Парк А: колії 3, 5, 7 — з парного боку", "Сортувальний парк: всі колії". -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_MREGION_CODE_REF" select="-1"/>

  <xsl:key name="park" match="PARK" use="number(@CODE)"/>
  <xsl:key name="track" match="TRACK" use="number(@CODE)"/>

  <xsl:template match="/">
    <BODY>
      <xsl:apply-templates
          select="(//STATION/MANEVRY/MREGION[number(@CODE) = number($v_MREGION_CODE_REF)])[1]/MGROUP"/>
    </BODY>
  </xsl:template>

  <xsl:template match="MGROUP">
    <xsl:variable name="park" select="key('park', number(@PARK_CODE_REF))[1]"/>
    <xsl:variable name="all" select="number(@PR_ALL_TRACK) = 1"/>
    <xsl:variable name="many" select="count(TRACK_REF) &gt; 1"/>
    <xsl:variable name="tracks">
      <xsl:for-each select="TRACK_REF">
        <xsl:if test="position() &gt; 1">, </xsl:if>
        <xsl:variable name="track" select="key('track', number(@STATION_TRACK_CODE_REF))[1]"/>
        <xsl:choose>
          <xsl:when test="$track">
            <xsl:value-of select="concat(normalize-space($track/@NUM), normalize-space($track/@LIT))"/>
          </xsl:when>
          <xsl:otherwise>?</xsl:otherwise>
        </xsl:choose>
      </xsl:for-each>
    </xsl:variable>
    <xsl:variable name="side">
      <xsl:if test="normalize-space(@NAME) != ''">
        <xsl:value-of select="concat(' — ', normalize-space(@NAME))"/>
      </xsl:if>
    </xsl:variable>
    <ITEM CODE_OBJ="{@CODE}">
      <UKR>
        <xsl:call-template name="park">
          <xsl:with-param name="park" select="$park"/>
          <xsl:with-param name="station">Станція</xsl:with-param>
          <xsl:with-param name="unknown">Парк не знайдено</xsl:with-param>
        </xsl:call-template>
        <xsl:text>: </xsl:text>
        <xsl:choose>
          <xsl:when test="$all">всі колії</xsl:when>
          <xsl:when test="$many">колії <xsl:value-of select="$tracks"/></xsl:when>
          <xsl:otherwise>колія <xsl:value-of select="$tracks"/></xsl:otherwise>
        </xsl:choose>
        <xsl:value-of select="$side"/>
      </UKR>
      <RUS>
        <xsl:call-template name="park">
          <xsl:with-param name="park" select="$park"/>
          <xsl:with-param name="station">Станция</xsl:with-param>
          <xsl:with-param name="unknown">Парк не найден</xsl:with-param>
        </xsl:call-template>
        <xsl:text>: </xsl:text>
        <xsl:choose>
          <xsl:when test="$all">все пути</xsl:when>
          <xsl:when test="$many">пути <xsl:value-of select="$tracks"/></xsl:when>
          <xsl:otherwise>путь <xsl:value-of select="$tracks"/></xsl:otherwise>
        </xsl:choose>
        <xsl:value-of select="$side"/>
      </RUS>
    </ITEM>
  </xsl:template>

  <!-- Назва парку; колії, які не об'єднані в парки (парк з кодом 0), - це колії станції. -->
  <xsl:template name="park">
    <xsl:param name="park"/>
    <xsl:param name="station"/>
    <xsl:param name="unknown"/>
    <xsl:choose>
      <xsl:when test="not($park)"><xsl:value-of select="$unknown"/></xsl:when>
      <xsl:when test="number($park/@CODE) = 0"><xsl:value-of select="$station"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space($park/@NAME_FULL)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
