<?xml version="1.0" encoding="windows-1251"?>
<!-- Норми закріплення однієї колії, збережені калькулятором (TRACK/CALCs/CALC/NORM),
     у вигляді рядків таблиці пункту ТРА "Норми закріплення составів і вагонів гальмівними
     башмаками" (ДУ-41 031000, ДУ-41а 270000), тексти мовою RUS.
     Параметр v_TRACK_CODE_REF - код колії.
     Результат: TRs з TR на кожну норму кожного розрахунку, у порядку документа:
       1/1 REF колії, 1/2 межі ділянки розрахунку, 1/3 довжина та ухил ділянки норми,
       2/1 кількість вагонів, 3/1 кількість башмаків, 3/2 з якого боку,
       4/1 хто закріплює, 5/1 хто знімає закріплення. Подвійні пропуски прибирає імпорт. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_TRACK_CODE_REF" select="-1"/>

  <xsl:template match="/">
    <TRs>
      <xsl:for-each select="(/*/STATION/PARKI/PARK_SYSTEM/PARK/TRACK[number(@CODE) = number($v_TRACK_CODE_REF)])[1]/CALCs/CALC">
        <xsl:variable name="from"><xsl:call-template name="mark"><xsl:with-param name="value" select="@MARK_FROM_VALUE"/></xsl:call-template></xsl:variable>
        <xsl:variable name="to"><xsl:call-template name="mark"><xsl:with-param name="value" select="@MARK_TO_VALUE"/></xsl:call-template></xsl:variable>
        <xsl:variable name="calc" select="."/>
        <xsl:for-each select="NORM">
          <TR>
            <TD>
              <FIELD><REF CODE="{$calc/../../@CODE}"/></FIELD>
              <FIELD TEXT="от {$from} до {$to}"/>
              <FIELD TEXT="(участок {@LENGTH} м, уклон {@GRADIENT} ‰)"/>
            </TD>
            <TD><FIELD TEXT="{@CAPACITY}"/></TD>
            <TD>
              <FIELD TEXT="{@BOOT}"/>
              <FIELD>
                <xsl:attribute name="TEXT">
                  <xsl:choose>
                    <xsl:when test="number(@SIDE) = 0">со стороны <xsl:value-of select="$from"/></xsl:when>
                    <xsl:when test="number(@SIDE) = 1">со стороны <xsl:value-of select="$to"/></xsl:when>
                    <xsl:otherwise>с обеих сторон</xsl:otherwise>
                  </xsl:choose>
                </xsl:attribute>
              </FIELD>
            </TD>
            <TD><FIELD TEXT="{$calc/@WHO_SET}"/></TD>
            <TD><FIELD TEXT="{$calc/@WHO_REMOVE}"/></TD>
          </TR>
        </xsl:for-each>
      </xsl:for-each>
    </TRs>
  </xsl:template>

  <!-- Позначка профілю за її координатою: скорочена назва типу і номер ("г.с. 9"). -->
  <xsl:template name="mark">
    <xsl:param name="value"/>
    <xsl:variable name="m" select="(../../MARKs/MARK[translate(@VALUE, ',', '.') = translate($value, ',', '.')])[1]"/>
    <xsl:choose>
      <xsl:when test="$m"><xsl:value-of select="normalize-space(concat($m/@TYPE_NAME_SHORT, ' ', $m/@NAME))"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$value"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
