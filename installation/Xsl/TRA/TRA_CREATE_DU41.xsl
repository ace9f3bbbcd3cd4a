<?xml version="1.0" encoding="windows-1251"?>
<!-- Новий ТРА за формою ДУ-41 для станції, системи парків або парку.
     Редактор ТРА перед перетворенням задає змінні v_TID (TID нового акта) та v_DATE
     (дата і час створення). Що заповнюється заздалегідь - у TRA_CREATE.xsl; тут -
     коди пунктів цієї форми. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="TRA_CREATE.xsl"/>
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:variable name="v_TID" select="''"/>
  <xsl:variable name="v_DATE" select="''"/>

  <xsl:variable name="c_FORM" select="''"/>
  <!-- Прилеглі перегони, колії, парки, маневрові райони. -->
  <xsl:variable name="c_PEREGON" select="'010201'"/>
  <xsl:variable name="c_TRACK" select="'020100'"/>
  <xsl:variable name="c_PARK" select="'020200'"/>
  <xsl:variable name="c_MREGION" select="'030401'"/>
</xsl:stylesheet>
