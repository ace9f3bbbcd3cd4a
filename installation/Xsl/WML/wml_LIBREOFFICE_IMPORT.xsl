<?xml version="1.0" encoding="windows-1251"?>
<!-- The import of WordprocessingML 2003 documents into LibreOffice, as the
     workstation's viewer and PDF conversion use it: LibreOffice's own import
     with its measure conversion mended. Its conversion returns 0 for every
     length (it tests the unit's name instead of the converted value for a
     number), so tables lose their column widths, rows their heights and
     drawings their places. Its sections after the first refer to master
     pages "Standard-1" + section number while it names them "Standard-" +
     number, so a printed act ran every section on without a page break and
     in the first section's page style; the master pages are named here as
     they are referred to. The programs write this file into their private
     LibreOffice profile with @WORDML2OOO@ replaced by the address of
     LibreOffice's own import stylesheet, whose converters it calls. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml"
    xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
    xmlns:exsl="http://exslt.org/common" exclude-result-prefixes="w exsl">
  <xsl:import href="@WORDML2OOO@"/>
  <xsl:template match="w:sectPr" mode="master-page">
    <xsl:variable name="made"><xsl:apply-imports/></xsl:variable>
    <xsl:for-each select="exsl:node-set($made)/node()">
      <xsl:if test="@style:name = 'Standard-1'">
        <xsl:copy-of select="."/>
      </xsl:if>
      <xsl:choose>
        <xsl:when test="starts-with(@style:name, 'Standard-')">
          <xsl:copy>
            <xsl:copy-of select="@*"/>
            <xsl:attribute name="style:name">
              <xsl:value-of select="concat('Standard-1', substring-after(@style:name, 'Standard-'))"/>
            </xsl:attribute>
            <xsl:copy-of select="node()"/>
          </xsl:copy>
        </xsl:when>
        <xsl:otherwise>
          <xsl:copy-of select="."/>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
  </xsl:template>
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
