<?xml version="1.0" encoding="windows-1251"?>
<!-- Запропонований текст характеристики роздільного пункту з даних TRA_STATION_INFO:
     тип і назва, характер роботи, клас, перегони, парки та колії акта.
     Результат: NAME з текстом українською та російською ("<BR>" - новий рядок). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_TRA_CODE" select="''"/>
  <xsl:variable name="types" select="document('../../Dic/dic_STATION_TYPE.xml')"/>

  <xsl:template match="/INFO">
    <xsl:variable name="type" select="($types//ITEM[number(@CODE_OBJ) = number(current()/@TYPE)])[1]/NAME"/>
    <RESULT>
      <NAME>
        <UKR>
          <xsl:value-of select="concat($type/UKR, ' ', @NAME_UKR)"/>
          <xsl:if test="@OBJECT != ''"> (<xsl:value-of select="@OBJECT"/>)</xsl:if>
          <xsl:choose>
            <xsl:when test="@CHAR = 1"> - проміжна</xsl:when>
            <xsl:when test="@CHAR = 2"> - дільнична</xsl:when>
            <xsl:when test="@CHAR = 3"> - сортувальна</xsl:when>
            <xsl:when test="@CHAR = 4"> - вантажна</xsl:when>
            <xsl:when test="@CHAR = 5"> - пасажирська</xsl:when>
          </xsl:choose>
          <xsl:if test="@CLASS &gt; 0 and @CHAR &gt; 0"> станція</xsl:if>
          <xsl:if test="@CLASS &gt; 0"><xsl:value-of select="concat(' ', @CLASS, ' класу')"/></xsl:if>
          <xsl:text>.&lt;BR&gt;</xsl:text>
          <xsl:value-of select="concat('Прилеглих перегонів: ', @PEREGONS, '; парків: ', @PARKS, '; станційних колій: ', @TRACKS, '.')"/>
        </UKR>
        <RUS>
          <xsl:value-of select="concat($type/RUS, ' ', @NAME_RUS)"/>
          <xsl:if test="@OBJECT != ''"> (<xsl:value-of select="@OBJECT"/>)</xsl:if>
          <xsl:choose>
            <xsl:when test="@CHAR = 1"> - промежуточная</xsl:when>
            <xsl:when test="@CHAR = 2"> - участковая</xsl:when>
            <xsl:when test="@CHAR = 3"> - сортировочная</xsl:when>
            <xsl:when test="@CHAR = 4"> - грузовая</xsl:when>
            <xsl:when test="@CHAR = 5"> - пассажирская</xsl:when>
          </xsl:choose>
          <xsl:if test="@CLASS &gt; 0 and @CHAR &gt; 0"> станция</xsl:if>
          <xsl:if test="@CLASS &gt; 0"><xsl:value-of select="concat(' ', @CLASS, ' класса')"/></xsl:if>
          <xsl:text>.&lt;BR&gt;</xsl:text>
          <xsl:value-of select="concat('Прилегающих перегонов: ', @PEREGONS, '; парков: ', @PARKS, '; станционных путей: ', @TRACKS, '.')"/>
        </RUS>
      </NAME>
    </RESULT>
  </xsl:template>
</xsl:stylesheet>
