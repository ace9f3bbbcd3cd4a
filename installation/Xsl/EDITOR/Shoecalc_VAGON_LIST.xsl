<?xml version="1.0" encoding="windows-1251"?>
<!-- Список вагонів нового розрахунку норм закріплення зі словника VAGON.
     Кожен ITEM: CODE_OBJ і NAME, текст якого починається з довжини вагона
     та пропуску ("14,7 м - Критий вагон чотиривісний"): з нього програма
     бере довжину. Порядок - за кодом від 1, бо позиція в списку і є кодом. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:template match="/">
    <LIST>
      <xsl:for-each select="//ITEM[number(@CODE_OBJ) &gt; 0 and string(number(translate(@WIDTH, ',', '.'))) != 'NaN']">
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
