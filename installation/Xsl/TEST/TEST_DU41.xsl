<?xml version="1.0" encoding="windows-1251"?>
<!-- Аналіз заповнення одного ТРА (форма ДУ-41; TEST_DU41A імпортує це
     перетворення для форми ДУ-41а). Параметр v_TRA_CODE - TID акта, рядком.
     Результат - RESULT з елементами ITEM, по одному на кожну знахідку:
       ERROR_CODE_REF  - код помилки з Dot/dot_TEST_DU41.xml (dot_TEST_DU41A.xml);
       PARENT_CODE_REF - перші чотири символи коду (розділ);
       FREE_TEXT       - пункт ТРА і рядок, де знайдено помилку (UKR і RUS).
     Перевірки:
       010101 - обов'язкова таблиця пункту не має жодного рядка;
       010201 - у рядку пункту вказано колію, якої вже немає в парках станції
                (поля з переліком колій STATION_TRACK/..., що зберігають посилання);
       010202 - норма закріплення колії не збігається з жодною нормою, яку дає
                збережений розрахунок за поточним профілем колії (розрахунок
                змінено або видалено після того, як норми внесено в ТРА);
       010301 - затвердження або підпис ТРА заповнено, але без дати.
     Будова пунктів береться з шаблонів акта (Dot/dot_DU41[A]_UKR.xml і _RUS). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
  <xsl:param name="v_TRA_CODE" select="''"/>

  <xsl:key name="track" match="/*/STATION/PARKI/PARK_SYSTEM/PARK/TRACK" use="string(number(@CODE))"/>

  <xsl:variable name="tra" select="(/*/STATION/TRA_SECTION/TRA[@TID = $v_TRA_CODE])[1]"/>
  <xsl:variable name="formA" select="number($tra/@DU41A) = 1"/>
  <xsl:variable name="suffix">
    <xsl:if test="$formA">A</xsl:if>
  </xsl:variable>
  <xsl:variable name="dotUKR" select="document(concat('../../Dot/dot_DU41', $suffix, '_UKR.xml'))"/>
  <xsl:variable name="dotRUS" select="document(concat('../../Dot/dot_DU41', $suffix, '_RUS.xml'))"/>

  <!-- Пункти, таблиці яких мають бути заповнені: затвердження, колії,
       норми закріплення, підписи. -->
  <xsl:variable name="required">
    <xsl:choose>
      <xsl:when test="$formA"> 000200 020000 270000 350100 350200 </xsl:when>
      <xsl:otherwise> 000200 020100 031000 060100 060200 </xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <!-- Пункт норм закріплення. -->
  <xsl:variable name="norms">
    <xsl:choose>
      <xsl:when test="$formA">270000</xsl:when>
      <xsl:otherwise>031000</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <xsl:template match="/">
    <RESULT>
      <xsl:if test="$tra">
        <xsl:call-template name="check-required"/>
        <xsl:call-template name="check-tracks"/>
        <xsl:call-template name="check-norms"/>
        <xsl:call-template name="check-dates"/>
      </xsl:if>
    </RESULT>
  </xsl:template>

  <!-- ===================================================== знахідка -->

  <!-- Одна знахідка в пункті `code`, рядок `row` (0 - пункт у цілому),
       з уточненням `ukr`/`rus`. -->
  <xsl:template name="report">
    <xsl:param name="error"/>
    <xsl:param name="code"/>
    <xsl:param name="row" select="0"/>
    <xsl:param name="ukr" select="''"/>
    <xsl:param name="rus" select="''"/>
    <ITEM ERROR_CODE_REF="{$error}" PARENT_CODE_REF="{substring($error, 1, 4)}">
      <FREE_TEXT>
        <UKR>
          <xsl:call-template name="item-name">
            <xsl:with-param name="code" select="$code"/>
            <xsl:with-param name="dot" select="$dotUKR"/>
          </xsl:call-template>
          <xsl:if test="$row &gt; 0">, рядок <xsl:value-of select="$row"/></xsl:if>
          <xsl:value-of select="$ukr"/>
        </UKR>
        <RUS>
          <xsl:call-template name="item-name">
            <xsl:with-param name="code" select="$code"/>
            <xsl:with-param name="dot" select="$dotRUS"/>
          </xsl:call-template>
          <xsl:if test="$row &gt; 0">, строка <xsl:value-of select="$row"/></xsl:if>
          <xsl:value-of select="$rus"/>
        </RUS>
      </FREE_TEXT>
    </ITEM>
  </xsl:template>

  <!-- "пункт 3.10 «Назва»", або лише назва для пункту без номера. -->
  <xsl:template name="item-name">
    <xsl:param name="code"/>
    <xsl:param name="dot"/>
    <xsl:variable name="item" select="($dot//BODY/ITEM[@CODE = $code])[1]"/>
    <xsl:if test="not(number($item/@HIDE_NUM) = 1)">
      <xsl:value-of select="number(substring($code, 1, 2))"/>
      <xsl:if test="number(substring($code, 3, 2)) &gt; 0">
        <xsl:value-of select="concat('.', number(substring($code, 3, 2)))"/>
      </xsl:if>
      <xsl:if test="number(substring($code, 5, 2)) &gt; 0">
        <xsl:value-of select="concat('.', number(substring($code, 5, 2)))"/>
      </xsl:if>
      <xsl:text> </xsl:text>
    </xsl:if>
    <xsl:value-of select="concat('«', $item/@NAME, '»')"/>
  </xsl:template>

  <!-- ===================================================== перевірки -->

  <xsl:template name="check-required">
    <xsl:for-each select="$dotUKR//BODY/ITEM[TABLE][contains($required, concat(' ', @CODE, ' '))]">
      <xsl:variable name="code" select="@CODE"/>
      <xsl:if test="not($tra/ITEM[@CODE = $code]/TR)">
        <xsl:call-template name="report">
          <xsl:with-param name="error" select="'010101'"/>
          <xsl:with-param name="code" select="$code"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- Посилання на колії в полях, що вибирають колію станції. -->
  <xsl:template name="check-tracks">
    <xsl:for-each select="$dotUKR//BODY/ITEM[TABLE]">
      <xsl:variable name="code" select="@CODE"/>
      <xsl:variable name="rows" select="$tra/ITEM[@CODE = $code]/TR"/>
      <xsl:for-each select="TABLE/COLGROUP/COL">
        <xsl:variable name="c" select="position()"/>
        <xsl:for-each select="FIELD">
          <xsl:variable name="f" select="position()"/>
          <xsl:if test="starts-with(@SRC_XSL, 'STATION_TRACK/') and not(number(@TEXT_EDIT) = 1)">
            <xsl:for-each select="$rows">
              <xsl:variable name="row" select="position()"/>
              <xsl:for-each select="TD[$c]/FIELD[$f]/REF[normalize-space(@CODE) != '' and number(@CODE) != 0]">
                <xsl:if test="not(key('track', string(number(@CODE))))">
                  <xsl:call-template name="report">
                    <xsl:with-param name="error" select="'010201'"/>
                    <xsl:with-param name="code" select="$code"/>
                    <xsl:with-param name="row" select="$row"/>
                    <xsl:with-param name="ukr" select="concat(', код колії ', @CODE)"/>
                    <xsl:with-param name="rus" select="concat(', код пути ', @CODE)"/>
                  </xsl:call-template>
                </xsl:if>
              </xsl:for-each>
            </xsl:for-each>
          </xsl:if>
        </xsl:for-each>
      </xsl:for-each>
    </xsl:for-each>
  </xsl:template>

  <!-- Рядок норм: колія (1/1), кількість вагонів (2/1), кількість башмаків (3/1).
       Числа порівнюються як числа: "218" і "218,0" - одне й те саме. -->
  <xsl:template name="check-norms">
    <xsl:for-each select="$tra/ITEM[@CODE = $norms]/TR">
      <xsl:variable name="row" select="position()"/>
      <xsl:variable name="ref" select="TD[1]/FIELD[1]/REF[1]/@CODE"/>
      <xsl:variable name="track" select="key('track', string(number($ref)))"/>
      <xsl:variable name="capacity" select="number(translate(TD[2]/FIELD[1]/@TEXT, ',', '.'))"/>
      <xsl:variable name="boot" select="number(translate(TD[3]/FIELD[1]/@TEXT, ',', '.'))"/>
      <xsl:if test="$track and not($track/CALCs/CALC/NORM[number(translate(@CAPACITY, ',', '.')) = $capacity
                                                         and number(translate(@BOOT, ',', '.')) = $boot])">
        <xsl:call-template name="report">
          <xsl:with-param name="error" select="'010202'"/>
          <xsl:with-param name="code" select="$norms"/>
          <xsl:with-param name="row" select="$row"/>
          <xsl:with-param name="ukr" select="concat(', колія № ', $track/@NUM, $track/@LIT)"/>
          <xsl:with-param name="rus" select="concat(', путь № ', $track/@NUM, $track/@LIT)"/>
        </xsl:call-template>
      </xsl:if>
    </xsl:for-each>
  </xsl:template>

  <!-- Затвердження (дата в графі 3) і підписи (дата в графі 4): рядок, у
       якому щось заповнено, а дату - ні. -->
  <xsl:template name="check-dates">
    <xsl:for-each select="$tra/ITEM[@CODE = '000200']/TR">
      <xsl:call-template name="check-date">
        <xsl:with-param name="column" select="3"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:for-each select="$tra/ITEM[(not($formA) and (@CODE = '060100' or @CODE = '060200'))
                                    or ($formA and (@CODE = '350100' or @CODE = '350200'))]/TR">
      <xsl:call-template name="check-date">
        <xsl:with-param name="column" select="4"/>
      </xsl:call-template>
    </xsl:for-each>
  </xsl:template>

  <xsl:template name="check-date">
    <xsl:param name="column"/>
    <xsl:variable name="filled" select="TD[position() != $column]/FIELD[normalize-space(@TEXT) != '' or REF]"/>
    <xsl:if test="$filled and normalize-space(TD[$column]/FIELD[1]/@TEXT) = ''">
      <xsl:call-template name="report">
        <xsl:with-param name="error" select="'010301'"/>
        <xsl:with-param name="code" select="../@CODE"/>
        <xsl:with-param name="row" select="count(preceding-sibling::TR) + 1"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>
