<?xml version="1.0" encoding="windows-1251"?>
<!-- Колії одного парку для списку колій редактора парків і колій та для очищення
     посилань при видаленні парку.
     Параметр v_PARK_CODE_REF - код парку (CODE); 0 - колії, які не об'єднані в парки.
     Результат: BODY з ITEM на кожну колію в порядку документа;
       CODE_OBJ - код колії;
       ICON_TYPE_CODE_REF - вид значка: 3 - колія не діє, 1 - головна колія,
         2 - колія для прийому та відправлення поїздів, 0 - інші станційні колії;
       NAME - текст колії в списку ("Колія №12а") українською та російською. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:param name="v_PARK_CODE_REF" select="-1"/>

  <xsl:template match="/">
    <BODY>
      <xsl:choose>
        <xsl:when test="number($v_PARK_CODE_REF) = 0">
          <!-- умовний парк лежить в умовній системі парків -->
          <xsl:apply-templates select="(//STATION//PARK_SYSTEM[number(@CODE) = 0]/PARK[number(@CODE) = 0])[1]/TRACK"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:apply-templates select="(//STATION//PARK[number(@CODE) = number($v_PARK_CODE_REF)])[1]/TRACK"/>
        </xsl:otherwise>
      </xsl:choose>
    </BODY>
  </xsl:template>

  <xsl:template match="TRACK">
    <xsl:variable name="num">
      <xsl:if test="number(@NUM) &gt; 0"><xsl:value-of select="number(@NUM)"/></xsl:if>
    </xsl:variable>
    <xsl:variable name="lit" select="normalize-space(@LIT)"/>
    <ITEM CODE_OBJ="{@CODE}">
      <xsl:attribute name="ICON_TYPE_CODE_REF">
        <xsl:choose>
          <xsl:when test="number(@PR_NACTIVE) &gt; 0">3</xsl:when>
          <xsl:when test="number(@DEST_CODE_REF) = 1">1</xsl:when>
          <xsl:when test="number(@DEST_CODE_REF) = 2 or number(@DEST_CODE_REF) = 10 or number(@DEST_CODE_REF) = 11">2</xsl:when>
          <xsl:otherwise>0</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <NAME>
        <UKR>
          <xsl:call-template name="name">
            <xsl:with-param name="word">Колія</xsl:with-param>
            <xsl:with-param name="none">Колія без номера</xsl:with-param>
            <xsl:with-param name="num" select="$num"/>
            <xsl:with-param name="lit" select="$lit"/>
          </xsl:call-template>
        </UKR>
        <RUS>
          <xsl:call-template name="name">
            <xsl:with-param name="word">Путь</xsl:with-param>
            <xsl:with-param name="none">Путь без номера</xsl:with-param>
            <xsl:with-param name="num" select="$num"/>
            <xsl:with-param name="lit" select="$lit"/>
          </xsl:call-template>
        </RUS>
      </NAME>
    </ITEM>
  </xsl:template>

  <!-- "Колія №12а"; колія з самою літерою - "Колія а". -->
  <xsl:template name="name">
    <xsl:param name="word"/>
    <xsl:param name="none"/>
    <xsl:param name="num"/>
    <xsl:param name="lit"/>
    <xsl:choose>
      <xsl:when test="string($num) != ''"><xsl:value-of select="concat($word, ' №', $num, $lit)"/></xsl:when>
      <xsl:when test="$lit != ''"><xsl:value-of select="concat($word, ' ', $lit)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$none"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>
