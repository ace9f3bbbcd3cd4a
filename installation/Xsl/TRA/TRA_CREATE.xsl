<?xml version="1.0" encoding="windows-1251"?>
<!-- Спільна частина перетворень TRA_CREATE_DU41 і TRA_CREATE_DU41A: новий ТРА для
     станції, системи парків або парку.
     Файл форми задає змінні v_TID (TID нового акта), v_DATE (дата і час створення),
     c_FORM ('' або 'A' - суфікс шаблону акта) та коди пунктів c_PEREGON, c_TRACK,
     c_PARK і c_MREGION (порожній код - у формі такого пункту немає).
     Результат: елемент TRA з TID, DU41A та DATE_UPDATE. У ньому заздалегідь заповнені:
       - кожен пункт, рядки якого користувач додати не може (ALLOW_ADD="0": затвердження
         і підписи), - по одному порожньому рядку, щоб їх можна було заповнити у вікні;
       - прилеглі перегони з кількістю головних колій (лише ТРА станції);
       - колії акта (вибір колії заповнює призначення, довжини й місткість при відкритті);
       - парки акта з їхніми коліями;
       - маневрові райони, групи яких лежать у парках акта, з групами та переліченими
         коліями груп.
     Будова рядків береться з шаблону акта (Dot/dot_DU41[A]_UKR.xml; у шаблонах обох
     мов вона однакова). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">

  <xsl:variable name="stations" select="document('../../Dic/dic_STATION.xml')"/>
  <xsl:variable name="dot" select="document(concat('../../Dot/dot_DU41', $c_FORM, '_UKR.xml'))"/>
  <xsl:variable name="t" select="normalize-space(string($v_TID))"/>
  <xsl:variable name="station" select="/*/STATION[1]"/>
  <!-- Парки акта: усі парки станції, парки системи парків або сам парк. -->
  <xsl:variable name="parks" select="$station/PARKI/PARK_SYSTEM[string-length($t) &lt; 8 or number(@CODE) = number(substring($t, 7, 2))]
                                     /PARK[string-length($t) &lt; 10 or number(@CODE) = number(substring($t, 9, 2))]"/>

  <xsl:key name="park" match="PARK" use="number(@CODE)"/>

  <xsl:template match="/">
    <TRA TID="{$t}" DU41A="{number($c_FORM = 'A')}" DATE_UPDATE="{$v_DATE}">
      <xsl:for-each select="($dot//BODY)[1]/ITEM[TABLE]">
        <xsl:variable name="code" select="string(@CODE)"/>
        <xsl:choose>
          <xsl:when test="$code = $c_PEREGON">
            <xsl:if test="string-length($t) = 6">
              <ITEM CODE="{$code}" DATE_UPDATE="{$v_DATE}"><xsl:call-template name="peregons"/></ITEM>
            </xsl:if>
          </xsl:when>
          <xsl:when test="$code = $c_TRACK">
            <ITEM CODE="{$code}" DATE_UPDATE="{$v_DATE}"><xsl:call-template name="tracks"/></ITEM>
          </xsl:when>
          <xsl:when test="$code = $c_PARK">
            <ITEM CODE="{$code}" DATE_UPDATE="{$v_DATE}"><xsl:call-template name="parks"/></ITEM>
          </xsl:when>
          <xsl:when test="$code = $c_MREGION">
            <ITEM CODE="{$code}" DATE_UPDATE="{$v_DATE}"><xsl:call-template name="mregions"/></ITEM>
          </xsl:when>
          <xsl:when test="not(number(TABLE/@ALLOW_ADD) = 1)">
            <ITEM CODE="{$code}" DATE_UPDATE="{$v_DATE}"><xsl:call-template name="blank-row"/></ITEM>
          </xsl:when>
        </xsl:choose>
      </xsl:for-each>
    </TRA>
  </xsl:template>

  <!-- Порожній рядок таблиці пункту шаблону (поточний вузол): TEXT="" у полях, що
       зберігають текст (фіксовані, введення, вибір з редагуванням тексту). -->
  <xsl:template name="blank-row">
    <TR>
      <xsl:for-each select="TABLE/COLGROUP/COL">
        <TD>
          <xsl:for-each select="FIELD">
            <FIELD>
              <xsl:if test="number(@TYPE_CODE_REF) &lt; 2 or number(@TEXT_EDIT) = 1">
                <xsl:attribute name="TEXT"/>
              </xsl:if>
            </FIELD>
          </xsl:for-each>
        </TD>
      </xsl:for-each>
    </TR>
  </xsl:template>

  <xsl:template name="peregons">
    <xsl:for-each select="($stations//STATION[number(@CODE) = number($station/@CODE)])[1]/PEREGON">
      <xsl:variable name="ref" select="number(@STATION_CODE_REF)"/>
      <xsl:if test="$ref &gt; 0 and not(preceding-sibling::PEREGON[number(@STATION_CODE_REF) = $ref])">
        <TR>
          <TD><FIELD><REF CODE="{$ref}"/></FIELD></TD>
          <TD><FIELD><xsl:if test="number(@TRACK_COUNT) &gt; 0"><REF CODE="{number(@TRACK_COUNT)}"/></xsl:if></FIELD></TD>
        </TR>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="tracks">
    <xsl:for-each select="$parks/TRACK[not(number(@PR_NACTIVE) = 1)]">
      <TR>
        <TD><FIELD TEXT=""/></TD>
        <TD><FIELD><REF CODE="{@CODE}"/></FIELD></TD>
      </TR>
    </xsl:for-each>
  </xsl:template>

  <!-- Парк (графа 2) і його колії (графа 3); призначення парку (графа 4) користувач
       вибирає мовою свого акта. -->
  <xsl:template name="parks">
    <xsl:for-each select="$parks[number(@CODE) != 0]">
      <TR>
        <TD><FIELD TEXT=""/></TD>
        <TD><FIELD><REF CODE="{@CODE}"/></FIELD></TD>
        <TD><FIELD><xsl:for-each select="TRACK[not(number(@PR_NACTIVE) = 1)]"><REF CODE="{@CODE}"/></xsl:for-each></FIELD></TD>
        <TD><FIELD TEXT=""/></TD>
      </TR>
    </xsl:for-each>
  </xsl:template>

  <!-- Район (графа 2, поле 2), його групи в парках акта (графа 3) і колії, які ці
       групи перелічують (графа 4); кількість локомотивів (графа 5) - з розпорядження. -->
  <xsl:template name="mregions">
    <xsl:for-each select="$station/MANEVRY/MREGION">
      <xsl:variable name="groups" select="MGROUP[string-length($t) = 6 or key('park', number(@PARK_CODE_REF))[count(. | $parks) = count($parks)]]"/>
      <xsl:if test="$groups">
        <TR>
          <TD><FIELD TEXT=""/></TD>
          <TD><FIELD TEXT=""/><FIELD><REF CODE="{@CODE}"/></FIELD></TD>
          <TD><FIELD><xsl:for-each select="$groups"><REF CODE="{@CODE}"/></xsl:for-each></FIELD></TD>
          <TD><FIELD><xsl:for-each select="$groups[not(number(@PR_ALL_TRACK) = 1)]/TRACK_REF[normalize-space(@STATION_TRACK_CODE_REF) != '']"><REF CODE="{number(@STATION_TRACK_CODE_REF)}"/></xsl:for-each></FIELD></TD>
          <TD><FIELD TEXT=""/><FIELD TEXT=""/></TD>
        </TR>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
