<?xml version="1.0" encoding="windows-1251"?>
<!-- Пропозиції для тексту групи колій "з якого боку парку (станції) проводяться маневри"
     у діалозі групи колій. Користувач може вибрати пропозицію або написати свій текст.
     Результат: BODY з ITEM на кожну пропозицію; CODE_OBJ - номер пропозиції;
       UKR, RUS - текст. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>

  <xsl:template match="/">
    <BODY>
      <ITEM CODE_OBJ="1"><UKR>з парного боку</UKR><RUS>с чётной стороны</RUS></ITEM>
      <ITEM CODE_OBJ="2"><UKR>з непарного боку</UKR><RUS>с нечётной стороны</RUS></ITEM>
      <ITEM CODE_OBJ="3"><UKR>з парного та непарного боків</UKR><RUS>с чётной и нечётной сторон</RUS></ITEM>
      <ITEM CODE_OBJ="4"><UKR>з боку витяжної колії</UKR><RUS>со стороны вытяжного пути</RUS></ITEM>
      <ITEM CODE_OBJ="5"><UKR>з боку сортувальної гірки</UKR><RUS>со стороны сортировочной горки</RUS></ITEM>
      <ITEM CODE_OBJ="6"><UKR>з боку під'їзної колії</UKR><RUS>со стороны подъездного пути</RUS></ITEM>
    </BODY>
  </xsl:template>
</xsl:stylesheet>
