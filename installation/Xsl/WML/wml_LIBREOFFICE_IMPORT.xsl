<?xml version="1.0" encoding="windows-1251"?>
<!-- The import of WordprocessingML 2003 documents into LibreOffice, as the
     workstation's viewer and PDF conversion use it: LibreOffice's own import
     with its measure conversion mended. Its conversion returns 0 for every
     length (it tests the unit's name instead of the converted value for a
     number), so tables lose their column widths, rows their heights and
     drawings their places. The programs write this file into their private
     LibreOffice profile with @WORDML2OOO@ replaced by the address of
     LibreOffice's own import stylesheet, whose converters it calls. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="@WORDML2OOO@"/>
  <xsl:template name="ConvertMeasure">
    <xsl:param name="TargetMeasure" select="'cm'"/>
    <xsl:param name="TargetTruncate" select="'all'"/>
    <xsl:param name="value"/>
    <xsl:variable name="digits" select="translate(string($value), 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ ', '')"/>
    <xsl:variable name="converted">
      <xsl:choose>
        <xsl:when test="string-length($digits) = 0">0</xsl:when>
        <xsl:when test="string-length(translate(string($value), '- .0123456789', '')) = 0">
          <xsl:value-of select="$value"/>
        </xsl:when>
        <xsl:when test="$TargetMeasure = 'cm'">
          <xsl:call-template name="convert2cm"><xsl:with-param name="value" select="$value"/></xsl:call-template>
        </xsl:when>
        <xsl:when test="$TargetMeasure = 'pt'">
          <xsl:call-template name="convert2pt"><xsl:with-param name="value" select="$value"/></xsl:call-template>
        </xsl:when>
        <xsl:when test="$TargetMeasure = 'twip'">
          <xsl:call-template name="convert2twip"><xsl:with-param name="value" select="$value"/></xsl:call-template>
        </xsl:when>
        <xsl:when test="$TargetMeasure = 'in'">
          <xsl:call-template name="convert2in"><xsl:with-param name="value" select="$value"/></xsl:call-template>
        </xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string(number($converted)) = 'NaN'">0</xsl:when>
      <xsl:when test="$TargetTruncate = 'nonNegative' and $converted &lt; 0">0</xsl:when>
      <xsl:when test="$TargetTruncate = 'positive' and $converted &lt;= 0">1</xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$converted"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
