<?xml version="1.0" encoding="windows-1251"?>
<!-- Залізниця, до якої належить роздільний пункт, за кодом STATION/@ROAD_CODE_REF.
     Результат: ROAD з кодом; перший NAME - назва в родовому відмінку,
     NAME_FULL - у називному. Невідомий код дає порожні назви.
     Таблиця залізниць тут же, щоб перетворення не залежало від того,
     звідки його завантажено. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:template match="/">
    <xsl:variable name="code" select="number((//STATION)[1]/@ROAD_CODE_REF)"/>
    <xsl:choose>
      <xsl:when test="$code = 32">
        <xsl:call-template name="road">
          <xsl:with-param name="code" select="$code"/>
          <xsl:with-param name="rod_ukr">Південно-Західної залізниці</xsl:with-param>
          <xsl:with-param name="rod_rus">Юго-Западной железной дороги</xsl:with-param>
          <xsl:with-param name="full_ukr">Південно-Західна залізниця</xsl:with-param>
          <xsl:with-param name="full_rus">Юго-Западная железная дорога</xsl:with-param>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$code = 35">
        <xsl:call-template name="road">
          <xsl:with-param name="code" select="$code"/>
          <xsl:with-param name="rod_ukr">Львівської залізниці</xsl:with-param>
          <xsl:with-param name="rod_rus">Львовской железной дороги</xsl:with-param>
          <xsl:with-param name="full_ukr">Львівська залізниця</xsl:with-param>
          <xsl:with-param name="full_rus">Львовская железная дорога</xsl:with-param>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$code = 40">
        <xsl:call-template name="road">
          <xsl:with-param name="code" select="$code"/>
          <xsl:with-param name="rod_ukr">Одеської залізниці</xsl:with-param>
          <xsl:with-param name="rod_rus">Одесской железной дороги</xsl:with-param>
          <xsl:with-param name="full_ukr">Одеська залізниця</xsl:with-param>
          <xsl:with-param name="full_rus">Одесская железная дорога</xsl:with-param>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$code = 44">
        <xsl:call-template name="road">
          <xsl:with-param name="code" select="$code"/>
          <xsl:with-param name="rod_ukr">Південної залізниці</xsl:with-param>
          <xsl:with-param name="rod_rus">Южной железной дороги</xsl:with-param>
          <xsl:with-param name="full_ukr">Південна залізниця</xsl:with-param>
          <xsl:with-param name="full_rus">Южная железная дорога</xsl:with-param>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$code = 45">
        <xsl:call-template name="road">
          <xsl:with-param name="code" select="$code"/>
          <xsl:with-param name="rod_ukr">Придніпровської залізниці</xsl:with-param>
          <xsl:with-param name="rod_rus">Приднепровской железной дороги</xsl:with-param>
          <xsl:with-param name="full_ukr">Придніпровська залізниця</xsl:with-param>
          <xsl:with-param name="full_rus">Приднепровская железная дорога</xsl:with-param>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="$code = 48">
        <xsl:call-template name="road">
          <xsl:with-param name="code" select="$code"/>
          <xsl:with-param name="rod_ukr">Донецької залізниці</xsl:with-param>
          <xsl:with-param name="rod_rus">Донецкой железной дороги</xsl:with-param>
          <xsl:with-param name="full_ukr">Донецька залізниця</xsl:with-param>
          <xsl:with-param name="full_rus">Донецкая железная дорога</xsl:with-param>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="road">
          <xsl:with-param name="code" select="''"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="road">
    <xsl:param name="code"/>
    <xsl:param name="rod_ukr"/>
    <xsl:param name="rod_rus"/>
    <xsl:param name="full_ukr"/>
    <xsl:param name="full_rus"/>
    <ROAD CODE="{$code}">
      <NAME>
        <UKR><xsl:value-of select="$rod_ukr"/></UKR>
        <RUS><xsl:value-of select="$rod_rus"/></RUS>
      </NAME>
      <NAME_FULL>
        <UKR><xsl:value-of select="$full_ukr"/></UKR>
        <RUS><xsl:value-of select="$full_rus"/></RUS>
      </NAME_FULL>
    </ROAD>
  </xsl:template>
</xsl:stylesheet>
