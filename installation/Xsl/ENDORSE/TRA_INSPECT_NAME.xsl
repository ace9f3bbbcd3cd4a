<?xml version="1.0" encoding="windows-1251"?>
<!-- Прізвище та ініціали працівника, який перевірив ТРА, для титульного аркуша ТРА: з пункту 060200 (ДУ-41) або 350200 (ДУ-41а) акта,
     стовпець 3, поле 1.
     Параметр v_CODE_TRA - TID акта. Результат: NAME з текстом (порожній, коли не заповнено). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_CODE_TRA" select="''"/>

  <xsl:template match="/">
    <xsl:variable name="act" select="(/*/STATION/TRA_SECTION/TRA[@TID = string($v_CODE_TRA)])[1]"/>
    <xsl:variable name="code">
      <xsl:choose>
        <xsl:when test="number($act/@DU41A) = 1">350200</xsl:when>
        <xsl:otherwise>060200</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="field" select="$act/ITEM[@CODE = $code]/TR[1]/TD[3]/FIELD[1]"/>
    <RESULT>
      <NAME><xsl:value-of select="$field/@TEXT"/></NAME>
    </RESULT>
  </xsl:template>
</xsl:stylesheet>
