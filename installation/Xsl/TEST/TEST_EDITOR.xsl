<?xml version="1.0" encoding="windows-1251"?>
<!-- Аналіз документа роздільного пункту: дані заголовка, парків і колій,
     профілів і розрахунків, районів маневрової роботи.
     Результат - RESULT з елементами ITEM, по одному на кожну знахідку:
       ERROR_CODE_REF  - код помилки з Dot/dot_TEST_EDITOR.xml;
       PARENT_CODE_REF - перші чотири символи коду (розділ);
       FREE_TEXT       - об'єкт, на якому знайдено помилку (UKR і RUS),
                         ним заповнюється %1 у тексті помилки.
     Числа в профілях і розрахунках записано з десятковою комою, тому перед
     обчисленням кома замінюється на крапку. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <!-- Колії за кодом: для повторів кодів і для посилань з груп колій.
       Шляхи до парків і колій записано повністю (PARKI/PARK_SYSTEM/PARK/TRACK),
       без "//": так не переглядаються профілі й розрахунки всередині колій. -->
  <xsl:key name="track-code" match="TRACK[parent::PARK]" use="string(number(@CODE))"/>

  <xsl:variable name="station" select="(//STATION)[1]"/>
  <xsl:variable name="parks" select="$station/PARKI/PARK_SYSTEM/PARK"/>

  <xsl:template match="/">
    <RESULT>
      <xsl:for-each select="$station">
        <xsl:call-template name="check-header"/>
        <xsl:call-template name="check-parks"/>
        <xsl:for-each select="$parks/TRACK">
          <xsl:call-template name="check-track"/>
          <xsl:call-template name="check-profile"/>
        </xsl:for-each>
        <xsl:call-template name="check-shunting"/>
      </xsl:for-each>
    </RESULT>
  </xsl:template>

  <!-- ===================================================== знахідка -->

  <!-- Одна знахідка на поточному об'єкті: його назва і, за потреби,
       уточнення в дужках. -->
  <xsl:template name="report">
    <xsl:param name="code"/>
    <xsl:param name="ukr"/>
    <xsl:param name="rus"/>
    <ITEM ERROR_CODE_REF="{$code}" PARENT_CODE_REF="{substring($code, 1, 4)}">
      <FREE_TEXT>
        <UKR>
          <xsl:apply-templates select="." mode="name">
            <xsl:with-param name="lang" select="'UKR'"/>
          </xsl:apply-templates>
          <xsl:value-of select="$ukr"/>
        </UKR>
        <RUS>
          <xsl:apply-templates select="." mode="name">
            <xsl:with-param name="lang" select="'RUS'"/>
          </xsl:apply-templates>
          <xsl:value-of select="$rus"/>
        </RUS>
      </FREE_TEXT>
    </ITEM>
  </xsl:template>

  <!-- ===================================================== назви об'єктів -->

  <xsl:template match="STATION" mode="name">
    <xsl:param name="lang"/>
    <xsl:variable name="name" select="normalize-space(@*[name() = concat('NAME_FULL_', $lang)])"/>
    <xsl:if test="$name != ''">
      <xsl:value-of select="concat('«', $name, '», ')"/>
    </xsl:if>
    <xsl:choose>
      <xsl:when test="$lang = 'RUS'">код ЕСР </xsl:when>
      <xsl:otherwise>код ЄСР </xsl:otherwise>
    </xsl:choose>
    <xsl:choose>
      <xsl:when test="normalize-space(@CODE) != ''"><xsl:value-of select="normalize-space(@CODE)"/></xsl:when>
      <xsl:when test="$lang = 'RUS'">не задан</xsl:when>
      <xsl:otherwise>не задано</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="PARK_SYSTEM" mode="name">
    <xsl:param name="lang"/>
    <xsl:choose>
      <xsl:when test="$lang = 'RUS'">система парков </xsl:when>
      <xsl:otherwise>система парків </xsl:otherwise>
    </xsl:choose>
    <xsl:call-template name="quoted-name"><xsl:with-param name="lang" select="$lang"/></xsl:call-template>
  </xsl:template>

  <xsl:template match="PARK" mode="name">
    <xsl:param name="lang"/>
    <xsl:text>парк </xsl:text>
    <xsl:call-template name="quoted-name"><xsl:with-param name="lang" select="$lang"/></xsl:call-template>
  </xsl:template>

  <!-- «Назва», а без назви - код -->
  <xsl:template name="quoted-name">
    <xsl:param name="lang"/>
    <xsl:choose>
      <xsl:when test="normalize-space(@NAME_FULL) != ''">
        <xsl:value-of select="concat('«', normalize-space(@NAME_FULL), '»')"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="with-code"><xsl:with-param name="lang" select="$lang"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="with-code">
    <xsl:param name="lang"/>
    <xsl:choose>
      <xsl:when test="$lang = 'RUS'">с кодом </xsl:when>
      <xsl:otherwise>з кодом </xsl:otherwise>
    </xsl:choose>
    <xsl:value-of select="normalize-space(@CODE)"/>
  </xsl:template>

  <!-- Колія: парк (крім колій поза парками) і номер колії з літерою;
       головні колії парку - римськими цифрами, як у документах ТРА. -->
  <xsl:template match="TRACK" mode="name">
    <xsl:param name="lang"/>
    <xsl:if test="number(../@CODE) &gt; 0">
      <xsl:apply-templates select=".." mode="name">
        <xsl:with-param name="lang" select="$lang"/>
      </xsl:apply-templates>
      <xsl:text>, </xsl:text>
    </xsl:if>
    <xsl:choose>
      <xsl:when test="$lang = 'RUS'">путь </xsl:when>
      <xsl:otherwise>колія </xsl:otherwise>
    </xsl:choose>
    <xsl:variable name="num" select="number(@NUM)"/>
    <xsl:choose>
      <xsl:when test="$num &gt; 0">
        <xsl:choose>
          <xsl:when test="number(@DEST_CODE_REF) = 1 and $num &lt; 4000 and $num = floor($num)">
            <xsl:call-template name="roman"><xsl:with-param name="n" select="$num"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="normalize-space(@NUM)"/></xsl:otherwise>
        </xsl:choose>
        <xsl:value-of select="@LIT"/>
      </xsl:when>
      <xsl:when test="normalize-space(@LIT) != ''"><xsl:value-of select="@LIT"/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="with-code"><xsl:with-param name="lang" select="$lang"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Розрахунок: колія, порядковий номер розрахунку і його ділянка. -->
  <xsl:template match="CALC" mode="name">
    <xsl:param name="lang"/>
    <xsl:apply-templates select="../.." mode="name">
      <xsl:with-param name="lang" select="$lang"/>
    </xsl:apply-templates>
    <xsl:choose>
      <xsl:when test="$lang = 'RUS'">, расчёт </xsl:when>
      <xsl:otherwise>, розрахунок </xsl:otherwise>
    </xsl:choose>
    <xsl:value-of select="count(preceding-sibling::CALC) + 1"/>
    <xsl:choose>
      <xsl:when test="$lang = 'RUS'"> (от </xsl:when>
      <xsl:otherwise> (від </xsl:otherwise>
    </xsl:choose>
    <xsl:value-of select="concat(normalize-space(@MARK_FROM_VALUE), ' до ', normalize-space(@MARK_TO_VALUE), ')')"/>
  </xsl:template>

  <xsl:template match="NORM" mode="name">
    <xsl:param name="lang"/>
    <xsl:apply-templates select=".." mode="name">
      <xsl:with-param name="lang" select="$lang"/>
    </xsl:apply-templates>
    <xsl:value-of select="concat(', норма ', count(preceding-sibling::NORM) + 1)"/>
  </xsl:template>

  <xsl:template match="MREGION" mode="name">
    <xsl:param name="lang"/>
    <xsl:choose>
      <xsl:when test="$lang = 'RUS'">маневровый район </xsl:when>
      <xsl:otherwise>маневровий район </xsl:otherwise>
    </xsl:choose>
    <xsl:choose>
      <xsl:when test="normalize-space(@NUM) != ''"><xsl:value-of select="concat('№', normalize-space(@NUM))"/></xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="with-code"><xsl:with-param name="lang" select="$lang"/></xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Група: район, порядковий номер групи в районі і її парк. -->
  <xsl:template match="MGROUP" mode="name">
    <xsl:param name="lang"/>
    <xsl:apply-templates select=".." mode="name">
      <xsl:with-param name="lang" select="$lang"/>
    </xsl:apply-templates>
    <xsl:choose>
      <xsl:when test="$lang = 'RUS'">, группа </xsl:when>
      <xsl:otherwise>, група </xsl:otherwise>
    </xsl:choose>
    <xsl:value-of select="count(preceding-sibling::MGROUP) + 1"/>
    <xsl:variable name="ref" select="number(@PARK_CODE_REF)"/>
    <xsl:variable name="park" select="$parks[number(@CODE) = $ref][1]"/>
    <xsl:if test="$park and number($park/@CODE) &gt; 0">
      <xsl:text> (</xsl:text>
      <xsl:apply-templates select="$park" mode="name">
        <xsl:with-param name="lang" select="$lang"/>
      </xsl:apply-templates>
      <xsl:text>)</xsl:text>
    </xsl:if>
  </xsl:template>

  <xsl:template name="roman">
    <xsl:param name="n"/>
    <xsl:variable name="th" select="floor($n div 1000)"/>
    <xsl:variable name="h" select="floor($n div 100) mod 10"/>
    <xsl:variable name="t" select="floor($n div 10) mod 10"/>
    <xsl:variable name="u" select="$n mod 10"/>
    <xsl:value-of select="substring('MMM', 1, $th)"/>
    <xsl:call-template name="roman-digit">
      <xsl:with-param name="d" select="$h"/><xsl:with-param name="one" select="'C'"/>
      <xsl:with-param name="five" select="'D'"/><xsl:with-param name="ten" select="'M'"/>
    </xsl:call-template>
    <xsl:call-template name="roman-digit">
      <xsl:with-param name="d" select="$t"/><xsl:with-param name="one" select="'X'"/>
      <xsl:with-param name="five" select="'L'"/><xsl:with-param name="ten" select="'C'"/>
    </xsl:call-template>
    <xsl:call-template name="roman-digit">
      <xsl:with-param name="d" select="$u"/><xsl:with-param name="one" select="'I'"/>
      <xsl:with-param name="five" select="'V'"/><xsl:with-param name="ten" select="'X'"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="roman-digit">
    <xsl:param name="d"/><xsl:param name="one"/><xsl:param name="five"/><xsl:param name="ten"/>
    <xsl:choose>
      <xsl:when test="$d = 9"><xsl:value-of select="concat($one, $ten)"/></xsl:when>
      <xsl:when test="$d &gt;= 5">
        <xsl:value-of select="$five"/>
        <xsl:value-of select="substring(concat($one, $one, $one), 1, $d - 5)"/>
      </xsl:when>
      <xsl:when test="$d = 4"><xsl:value-of select="concat($one, $five)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="substring(concat($one, $one, $one), 1, $d)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Число для тексту: до трьох знаків після коми, з комою. -->
  <xsl:template name="fmt">
    <xsl:param name="v"/>
    <xsl:value-of select="translate(format-number($v, '0.###'), '.', ',')"/>
  </xsl:template>

  <!-- ===================================================== заголовок -->

  <xsl:template name="check-header">
    <xsl:if test="normalize-space(@NAME_FULL_UKR) = ''">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010101'"/></xsl:call-template>
    </xsl:if>
    <xsl:if test="normalize-space(@NAME_FULL_RUS) = ''">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010102'"/></xsl:call-template>
    </xsl:if>
    <xsl:variable name="code" select="normalize-space(@CODE)"/>
    <xsl:if test="$code = '' or string-length($code) &gt; 6 or translate($code, '0123456789', '') != ''">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010103'"/></xsl:call-template>
    </xsl:if>
    <xsl:variable name="type" select="number(@TYPE_CODE_REF)"/>
    <xsl:if test="not($type &gt;= 1 and $type &lt;= 255 and $type = floor($type))">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010104'"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- ===================================================== парки -->

  <xsl:template name="check-parks">
    <xsl:if test="not($parks/TRACK)">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010201'"/></xsl:call-template>
    </xsl:if>

    <!-- повтори кодів: друга і наступні системи парків, парки, колії з тим самим кодом -->
    <xsl:for-each select="PARKI/PARK_SYSTEM[number(@CODE) &gt; 0]">
      <xsl:if test="preceding-sibling::PARK_SYSTEM[number(@CODE) = number(current()/@CODE)]">
        <xsl:call-template name="code-repeat"/>
      </xsl:if>
    </xsl:for-each>
    <xsl:for-each select="$parks[number(@CODE) &gt;= 0]">
      <xsl:variable name="code" select="number(@CODE)"/>
      <xsl:if test="generate-id() != generate-id($parks[number(@CODE) = $code][1])">
        <xsl:call-template name="code-repeat"/>
      </xsl:if>
    </xsl:for-each>
    <xsl:for-each select="$parks/TRACK[number(@CODE) = number(@CODE)]">
      <xsl:if test="generate-id() != generate-id(key('track-code', string(number(@CODE)))[1])">
        <xsl:call-template name="code-repeat"/>
      </xsl:if>
    </xsl:for-each>

    <xsl:for-each select="PARKI/PARK_SYSTEM[number(@CODE) &gt; 0] | $parks[number(@CODE) &gt; 0]">
      <xsl:choose>
        <xsl:when test="normalize-space(@NAME_FULL) = ''">
          <xsl:call-template name="report"><xsl:with-param name="code" select="'010203'"/></xsl:call-template>
        </xsl:when>
        <xsl:when test="normalize-space(@NAME_ROD) = ''">
          <xsl:call-template name="report"><xsl:with-param name="code" select="'010204'"/></xsl:call-template>
        </xsl:when>
      </xsl:choose>
    </xsl:for-each>
    <xsl:for-each select="PARKI/PARK_SYSTEM[number(@CODE) &gt; 0][not(PARK)]">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010205'"/></xsl:call-template>
    </xsl:for-each>
    <xsl:for-each select="$parks[number(@CODE) &gt; 0][not(TRACK)]">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010206'"/></xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="code-repeat">
    <xsl:call-template name="report">
      <xsl:with-param name="code" select="'010202'"/>
      <xsl:with-param name="ukr" select="concat(' (код ', normalize-space(@CODE), ')')"/>
      <xsl:with-param name="rus" select="concat(' (код ', normalize-space(@CODE), ')')"/>
    </xsl:call-template>
  </xsl:template>

  <!-- ===================================================== колія -->

  <xsl:template name="check-track">
    <xsl:variable name="active" select="not(number(@PR_NACTIVE) &gt; 0)"/>
    <xsl:variable name="even" select="number(@LENGTH_EVEN)"/>
    <xsl:variable name="odd" select="number(@LENGTH_ODD)"/>
    <xsl:variable name="limit" select="number(@LENGTH_LIMIT)"/>

    <xsl:if test="not(number(@NUM) &gt; 0) and normalize-space(@LIT) = ''">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010207'"/></xsl:call-template>
    </xsl:if>
    <xsl:if test="normalize-space(@NUM) != ''
                  and preceding-sibling::TRACK[@NUM = current()/@NUM and @LIT = current()/@LIT]">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010208'"/></xsl:call-template>
    </xsl:if>
    <xsl:if test="not(number(@DEST_CODE_REF) &gt; 0)">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010209'"/></xsl:call-template>
    </xsl:if>
    <xsl:if test="normalize-space(@BORDER_FROM) = '' or normalize-space(@BORDER_TO) = ''">
      <xsl:call-template name="report"><xsl:with-param name="code" select="'010210'"/></xsl:call-template>
    </xsl:if>
    <xsl:if test="$limit &gt; 0 and ($even &gt; $limit or $odd &gt; $limit)">
      <xsl:variable name="useful">
        <xsl:choose>
          <xsl:when test="$even &gt; $odd or not($odd = $odd)"><xsl:value-of select="$even"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$odd"/></xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:call-template name="report">
        <xsl:with-param name="code" select="'010211'"/>
        <xsl:with-param name="ukr" select="concat(' (корисна довжина ', $useful, ' м, між граничними стовпчиками ', $limit, ' м)')"/>
        <xsl:with-param name="rus" select="concat(' (полезная длина ', $useful, ' м, между предельными столбиками ', $limit, ' м)')"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="$active">
      <xsl:if test="not($even &gt; 0) and not($odd &gt; 0)">
        <xsl:call-template name="report"><xsl:with-param name="code" select="'010212'"/></xsl:call-template>
      </xsl:if>
      <xsl:if test="not($limit &gt; 0)">
        <xsl:call-template name="report"><xsl:with-param name="code" select="'010213'"/></xsl:call-template>
      </xsl:if>
      <xsl:if test="($even &gt; 0 or $odd &gt; 0) and not(number(@CAPACITY_ODD) &gt; 0) and not(number(@CAPACITY_EVEN) &gt; 0)">
        <xsl:call-template name="report"><xsl:with-param name="code" select="'010214'"/></xsl:call-template>
      </xsl:if>
      <xsl:if test="normalize-space(@OPERATION_TEXT) = ''">
        <xsl:call-template name="report"><xsl:with-param name="code" select="'010216'"/></xsl:call-template>
      </xsl:if>
    </xsl:if>
    <xsl:if test="(number(translate(@AVG_GRADIENT_VALUE, ',', '.')) &gt; 0 or number(translate(@AVG_GRADIENT_VALUE, ',', '.')) &lt; 0)
                  and not(number(@AVG_GRADIENT_PEREGON_CODE_REF) &gt; 0) and normalize-space(@AVG_GRADIENT_SIDE) = ''">
      <xsl:call-template name="report">
        <xsl:with-param name="code" select="'010215'"/>
        <xsl:with-param name="ukr" select="concat(' (середній ухил ', translate(normalize-space(@AVG_GRADIENT_VALUE), '.', ','), ' ‰)')"/>
        <xsl:with-param name="rus" select="concat(' (средний уклон ', translate(normalize-space(@AVG_GRADIENT_VALUE), '.', ','), ' ‰)')"/>
      </xsl:call-template>
    </xsl:if>
    <xsl:if test="(number(translate(@MAX_GRADIENT_VALUE, ',', '.')) &gt; 0 or number(translate(@MAX_GRADIENT_VALUE, ',', '.')) &lt; 0)
                  and not(number(@MAX_GRADIENT_PEREGON_CODE_REF) &gt; 0) and normalize-space(@MAX_GRADIENT_SIDE) = ''">
      <xsl:call-template name="report">
        <xsl:with-param name="code" select="'010215'"/>
        <xsl:with-param name="ukr" select="concat(' (найбільший ухил ', translate(normalize-space(@MAX_GRADIENT_VALUE), '.', ','), ' ‰)')"/>
        <xsl:with-param name="rus" select="concat(' (наибольший уклон ', translate(normalize-space(@MAX_GRADIENT_VALUE), '.', ','), ' ‰)')"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- ===================================================== профіль і розрахунки -->

  <xsl:template name="check-profile">
    <xsl:variable name="marks" select="MARKs/MARK"/>
    <xsl:variable name="areas" select="AREAs/AREA"/>
    <xsl:variable name="nm" select="count($marks)"/>
    <xsl:variable name="na" select="count($areas)"/>

    <!-- перша позначка, що стоїть після позначки з більшою ординатою -->
    <xsl:for-each select="$marks[number(translate(@VALUE, ',', '.'))
                                 &lt; number(translate(preceding-sibling::MARK[1]/@VALUE, ',', '.'))][1]">
      <xsl:variable name="mark">
        <xsl:choose>
          <xsl:when test="normalize-space(@TYPE_NAME_SHORT) != ''">
            <xsl:value-of select="normalize-space(concat(@TYPE_NAME_SHORT, ' ', @NAME))"/>
          </xsl:when>
          <xsl:otherwise><xsl:value-of select="normalize-space(@NAME)"/></xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <xsl:variable name="value" select="normalize-space(@VALUE)"/>
      <xsl:variable name="prev" select="normalize-space(preceding-sibling::MARK[1]/@VALUE)"/>
      <xsl:for-each select="../..">
        <xsl:call-template name="report">
          <xsl:with-param name="code" select="'010301'"/>
          <xsl:with-param name="ukr" select="concat(' (позначка «', $mark, '» з ординатою ', $value, ' після ординати ', $prev, ')')"/>
          <xsl:with-param name="rus" select="concat(' (отметка «', $mark, '» с ординатой ', $value, ' после ординаты ', $prev, ')')"/>
        </xsl:call-template>
      </xsl:for-each>
    </xsl:for-each>

    <xsl:for-each select="$areas[not(number(translate(@LENGTH, ',', '.')) &gt; 0)]">
      <xsl:variable name="n" select="count(preceding-sibling::AREA) + 1"/>
      <xsl:for-each select="../..">
        <xsl:call-template name="report">
          <xsl:with-param name="code" select="'010302'"/>
          <xsl:with-param name="ukr" select="concat(' (елемент ', $n, ')')"/>
          <xsl:with-param name="rus" select="concat(' (элемент ', $n, ')')"/>
        </xsl:call-template>
      </xsl:for-each>
    </xsl:for-each>

    <xsl:choose>
      <xsl:when test="$nm = 1 or ($nm = 0 and $na &gt; 0)">
        <xsl:call-template name="report"><xsl:with-param name="code" select="'010304'"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$nm &gt;= 2 and $na = 0">
        <xsl:call-template name="report"><xsl:with-param name="code" select="'010305'"/></xsl:call-template>
      </xsl:when>
      <xsl:when test="$nm &gt;= 2">
        <xsl:variable name="first" select="number(translate($marks[1]/@VALUE, ',', '.'))"/>
        <xsl:variable name="last" select="number(translate($marks[$nm]/@VALUE, ',', '.'))"/>
        <xsl:variable name="total">
          <xsl:call-template name="sum-lengths"><xsl:with-param name="area" select="$areas[1]"/></xsl:call-template>
        </xsl:variable>
        <xsl:choose>
          <xsl:when test="round(($last - $first) * 1000) != round($total * 1000)">
            <xsl:variable name="span">
              <xsl:call-template name="fmt"><xsl:with-param name="v" select="$last - $first"/></xsl:call-template>
            </xsl:variable>
            <xsl:variable name="sum">
              <xsl:call-template name="fmt"><xsl:with-param name="v" select="$total"/></xsl:call-template>
            </xsl:variable>
            <xsl:call-template name="report">
              <xsl:with-param name="code" select="'010303'"/>
              <xsl:with-param name="ukr" select="concat(' (від першої до останньої позначки ', $span, ' м, сума довжин елементів ', $sum, ' м)')"/>
              <xsl:with-param name="rus" select="concat(' (от первой до последней отметки ', $span, ' м, сумма длин элементов ', $sum, ' м)')"/>
            </xsl:call-template>
          </xsl:when>
          <xsl:when test="$first &lt; 0 and $last &gt; 0">
            <xsl:variable name="on-axis">
              <xsl:call-template name="boundary-on-axis">
                <xsl:with-param name="area" select="$areas[1]"/>
                <xsl:with-param name="at" select="$first"/>
              </xsl:call-template>
            </xsl:variable>
            <xsl:if test="$on-axis != '1'">
              <xsl:call-template name="report"><xsl:with-param name="code" select="'010306'"/></xsl:call-template>
            </xsl:if>
          </xsl:when>
        </xsl:choose>
        <xsl:if test="not(number(@PR_NACTIVE) &gt; 0) and not(CALCs/CALC[NORM])">
          <xsl:call-template name="report"><xsl:with-param name="code" select="'010307'"/></xsl:call-template>
        </xsl:if>
      </xsl:when>
    </xsl:choose>

    <xsl:for-each select="CALCs/CALC">
      <xsl:if test="not(NORM)">
        <xsl:call-template name="report"><xsl:with-param name="code" select="'010308'"/></xsl:call-template>
      </xsl:if>
      <xsl:variable name="from" select="number(translate(@MARK_FROM_VALUE, ',', '.'))"/>
      <xsl:variable name="to" select="number(translate(@MARK_TO_VALUE, ',', '.'))"/>
      <xsl:variable name="no-from" select="not($marks[number(translate(@VALUE, ',', '.')) = $from])"/>
      <xsl:variable name="no-to" select="not($marks[number(translate(@VALUE, ',', '.')) = $to])"/>
      <xsl:if test="$no-from or $no-to">
        <xsl:variable name="missing">
          <xsl:if test="$no-from"><xsl:value-of select="normalize-space(@MARK_FROM_VALUE)"/></xsl:if>
          <xsl:if test="$no-from and $no-to">, </xsl:if>
          <xsl:if test="$no-to"><xsl:value-of select="normalize-space(@MARK_TO_VALUE)"/></xsl:if>
        </xsl:variable>
        <xsl:call-template name="report">
          <xsl:with-param name="code" select="'010309'"/>
          <xsl:with-param name="ukr" select="concat(': немає позначки з ординатою ', $missing)"/>
          <xsl:with-param name="rus" select="concat(': нет отметки с ординатой ', $missing)"/>
        </xsl:call-template>
      </xsl:if>
      <xsl:for-each select="NORM[not(number(translate(@BOOT, ',', '.')) &gt;= 1)]">
        <xsl:call-template name="report"><xsl:with-param name="code" select="'010310'"/></xsl:call-template>
      </xsl:for-each>
    </xsl:for-each>
  </xsl:template>

  <!-- Сума довжин елементів профілю від елемента $area до останнього
       (довжини з десятковою комою). -->
  <xsl:template name="sum-lengths">
    <xsl:param name="area"/>
    <xsl:param name="acc" select="0"/>
    <xsl:choose>
      <xsl:when test="$area">
        <xsl:call-template name="sum-lengths">
          <xsl:with-param name="area" select="$area/following-sibling::AREA[1]"/>
          <xsl:with-param name="acc" select="$acc + number(translate($area/@LENGTH, ',', '.'))"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="$acc"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- "1", коли початок одного з елементів від $area до останнього лежить
       на осі станції з точністю до трьох знаків; $at - початок елемента
       $area. Перший елемент починається на першій позначці, кожен
       наступний - там, де закінчується попередній. -->
  <xsl:template name="boundary-on-axis">
    <xsl:param name="area"/>
    <xsl:param name="at"/>
    <xsl:choose>
      <xsl:when test="not($area)">0</xsl:when>
      <xsl:when test="round((round($at * 100) div 100) * 1000) = 0">1</xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="boundary-on-axis">
          <xsl:with-param name="area" select="$area/following-sibling::AREA[1]"/>
          <xsl:with-param name="at" select="$at + number(translate($area/@LENGTH, ',', '.'))"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- ===================================================== маневрові райони -->

  <xsl:template name="check-shunting">
    <xsl:for-each select="MANEVRY/MREGION">
      <xsl:choose>
        <xsl:when test="normalize-space(@NUM) = ''">
          <xsl:call-template name="report"><xsl:with-param name="code" select="'010401'"/></xsl:call-template>
        </xsl:when>
        <xsl:when test="preceding-sibling::MREGION[number(@NUM) = number(current()/@NUM)]">
          <xsl:call-template name="report"><xsl:with-param name="code" select="'010402'"/></xsl:call-template>
        </xsl:when>
      </xsl:choose>
      <xsl:if test="not(MGROUP)">
        <xsl:call-template name="report"><xsl:with-param name="code" select="'010403'"/></xsl:call-template>
      </xsl:if>
      <xsl:for-each select="MGROUP">
        <xsl:variable name="ref" select="number(@PARK_CODE_REF)"/>
        <xsl:variable name="park" select="$parks[number(@CODE) = $ref][1]"/>
        <xsl:if test="not($park)">
          <xsl:call-template name="report">
            <xsl:with-param name="code" select="'010404'"/>
            <xsl:with-param name="ukr" select="concat(': немає парку з кодом ', normalize-space(@PARK_CODE_REF))"/>
            <xsl:with-param name="rus" select="concat(': нет парка с кодом ', normalize-space(@PARK_CODE_REF))"/>
          </xsl:call-template>
        </xsl:if>
        <xsl:if test="not(number(@PR_ALL_TRACK) = 1) and not(TRACK_REF)">
          <xsl:call-template name="report"><xsl:with-param name="code" select="'010405'"/></xsl:call-template>
        </xsl:if>
        <xsl:for-each select="TRACK_REF">
          <xsl:variable name="track-ref" select="normalize-space(@STATION_TRACK_CODE_REF)"/>
          <xsl:variable name="track" select="key('track-code', string(number($track-ref)))[1]"/>
          <xsl:choose>
            <xsl:when test="not($track)">
              <xsl:for-each select="..">
                <xsl:call-template name="report">
                  <xsl:with-param name="code" select="'010406'"/>
                  <xsl:with-param name="ukr" select="concat(': немає колії з кодом ', $track-ref)"/>
                  <xsl:with-param name="rus" select="concat(': нет пути с кодом ', $track-ref)"/>
                </xsl:call-template>
              </xsl:for-each>
            </xsl:when>
            <xsl:when test="$park and generate-id($track/..) != generate-id($park)">
              <xsl:variable name="ukr">
                <xsl:apply-templates select="$track" mode="name"><xsl:with-param name="lang" select="'UKR'"/></xsl:apply-templates>
              </xsl:variable>
              <xsl:variable name="rus">
                <xsl:apply-templates select="$track" mode="name"><xsl:with-param name="lang" select="'RUS'"/></xsl:apply-templates>
              </xsl:variable>
              <xsl:for-each select="..">
                <xsl:call-template name="report">
                  <xsl:with-param name="code" select="'010407'"/>
                  <xsl:with-param name="ukr" select="concat(': ', $ukr)"/>
                  <xsl:with-param name="rus" select="concat(': ', $rus)"/>
                </xsl:call-template>
              </xsl:for-each>
            </xsl:when>
          </xsl:choose>
        </xsl:for-each>
      </xsl:for-each>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
