<?xml version="1.0" encoding="windows-1251"?>
<!-- Аналіз заповнення ТРА форми ДУ-41а: ті самі перевірки, що й для ДУ-41
     (TEST_DU41.xsl); пункти і шаблон форми визначаються за атрибутом DU41A
     акта. Коди помилок - з Dot/dot_TEST_DU41A.xml. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="TEST_DU41.xsl"/>
  <!-- Програма задає параметр у цьому файлі, тому він оголошений тут ще раз. -->
  <xsl:param name="v_TRA_CODE" select="''"/>
  <xsl:output method="xml" encoding="windows-1251" indent="yes"/>
</xsl:stylesheet>
