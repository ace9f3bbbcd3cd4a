<?xml version="1.0" encoding="windows-1251"?>
<!-- Вид документа, яким затверджено ТРА (в орудному відмінку) для титульного аркуша ТРА: з пункту 000200 (ДУ-41) або 000200 (ДУ-41а) акта,
     стовпець 1, поле 1.
     Параметр v_CODE_TRA - TID акта. Результат: NAME з текстом (порожній, коли не заповнено). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_CODE_TRA" select="''"/>
  <xsl:variable name="docs" select="document('../../Dic/dic_TRA_CONFIRM_DOC.xml')"/>

  <xsl:template match="/">
    <xsl:variable name="act" select="(/*/STATION/TRA_SECTION/TRA[@TID = string($v_CODE_TRA)])[1]"/>
    <xsl:variable name="code">
      <xsl:choose>
        <xsl:when test="number($act/@DU41A) = 1">000200</xsl:when>
        <xsl:otherwise>000200</xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:variable name="field" select="$act/ITEM[@CODE = $code]/TR[1]/TD[1]/FIELD[1]"/>
    <RESULT>
      <NAME><xsl:copy-of select="($docs//ITEM[number(@CODE_OBJ) = number($field/REF[1]/@CODE)])[1]/NAME_ROD/*"/></NAME>
    </RESULT>
  </xsl:template>
</xsl:stylesheet>
