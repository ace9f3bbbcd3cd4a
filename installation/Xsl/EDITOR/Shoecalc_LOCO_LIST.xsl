<?xml version="1.0" encoding="windows-1251"?>
<!-- Список локомотивів нового розрахунку норм закріплення зі словника
     LOCOMOTIVE. Кожен ITEM: CODE_OBJ і NAME, текст якого починається з
     довжини локомотива та пропуску ("17,2 м - тепловоз ЧМЕ3"). Порядок - за
     кодом від 0 (без локомотива), бо позиція в списку від 0 і є кодом. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:template match="/">
    <LIST>
      <xsl:for-each select="//ITEM[number(@CODE_OBJ) &gt;= 0 and string(number(translate(@WIDTH, ',', '.'))) != 'NaN']">
        <xsl:sort select="number(@CODE_OBJ)" data-type="number"/>
        <ITEM CODE_OBJ="{@CODE_OBJ}">
          <NAME>
            <UKR><xsl:value-of select="concat(@WIDTH, ' м - ', NAME/UKR)"/></UKR>
            <RUS><xsl:value-of select="concat(@WIDTH, ' м - ', NAME/RUS)"/></RUS>
          </NAME>
        </ITEM>
      </xsl:for-each>
    </LIST>
  </xsl:template>
</xsl:stylesheet>
