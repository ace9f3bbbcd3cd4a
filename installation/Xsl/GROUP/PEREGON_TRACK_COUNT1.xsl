<?xml version="1.0" encoding="windows-1251"?>
<!-- Кількість головних колій перегонів у друкованому пункті ТРА, перший крок: коди
     кількості колій (стовпець 2, поле 1), вибрані в рядках пункту акта.
     Параметри: v_TRA_CODE - TID акта, v_ITEM_CODE - код пункту (010201, 010202 ДУ-41,
     010101, 010102 ДУ-41а).
     Результат: BODY з ITEM CODE_OBJ на кожен різний код, у порядку першої появи. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_TRA_CODE" select="''"/>
  <xsl:param name="v_ITEM_CODE" select="''"/>

  <xsl:template match="/">
    <xsl:variable name="refs" select="/*/STATION/TRA_SECTION/TRA[@TID = string($v_TRA_CODE)]/ITEM[@CODE = string($v_ITEM_CODE)]/TR/TD[2]/FIELD[1]/REF"/>
    <BODY>
      <xsl:for-each select="$refs">
        <xsl:variable name="c" select="number(@CODE)"/>
        <xsl:if test="not(preceding::REF[count(. | $refs) = count($refs)][number(@CODE) = $c])">
          <ITEM CODE_OBJ="{$c}"/>
        </xsl:if>
      </xsl:for-each>
    </BODY>
  </xsl:template>
</xsl:stylesheet>
