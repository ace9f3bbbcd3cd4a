<?xml version="1.0" encoding="windows-1251"?>
<!-- Свойства раздела группы страниц печатного ТРА: лист А4, поля, номер страницы вверху по центру с первого номера группы.
     Второй w:sectPr - для страниц сверх зарезервированных (v_PAGES_COUNT): номер последней зарезервированной страницы
     с буквой словаря PAGE_LIT (12а, 12б, ...); программа открывает этот раздел там, где группа выходит за свои страницы. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
 xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml"
 xmlns:wx="http://schemas.microsoft.com/office/word/2003/auxHint">
<xsl:output method="xml" encoding="windows-1251"/>
<xsl:param name="v_START_PAGE_NUM" select="1"/>
<xsl:param name="v_PAGES_COUNT" select="1"/>
<xsl:variable name="v_LAST_PAGE_NUM">
 <xsl:choose>
  <xsl:when test="number($v_PAGES_COUNT) &gt; 1"><xsl:value-of select="$v_START_PAGE_NUM + $v_PAGES_COUNT - 1"/></xsl:when>
  <xsl:otherwise><xsl:value-of select="$v_START_PAGE_NUM"/></xsl:otherwise>
 </xsl:choose>
</xsl:variable>
<xsl:template match="/">
<w:wordDocument>
<w:sectPr>
<w:hdr w:type="odd"><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:fldSimple w:instr=" PAGE "><w:r><w:rPr><w:sz w:val="20"/></w:rPr><w:t><xsl:value-of select="$v_START_PAGE_NUM"/></w:t></w:r></w:fldSimple></w:p></w:hdr>
<w:pgSz w:w="11906" w:h="16838"/>
<w:pgMar w:top="1134" w:right="1134" w:bottom="851" w:left="1134" w:header="567" w:footer="567" w:gutter="0"/>
<w:pgNumType w:start="{$v_START_PAGE_NUM}"/>
<w:cols w:space="708"/>
</w:sectPr>
<w:sectPr>
<w:hdr w:type="odd"><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:rPr><w:sz w:val="20"/></w:rPr><w:t><xsl:value-of select="$v_LAST_PAGE_NUM"/></w:t></w:r><w:fldSimple w:instr=" PAGE "><w:r><w:rPr><w:sz w:val="20"/></w:rPr><w:t><xsl:value-of select="/DIC/BODY/ITEM[1]/NAME/RUS"/></w:t></w:r></w:fldSimple></w:p></w:hdr>
<w:pgSz w:w="11906" w:h="16838"/>
<w:pgMar w:top="1134" w:right="1134" w:bottom="851" w:left="1134" w:header="567" w:footer="567" w:gutter="0"/>
<w:pgNumType w:fmt="russian-lower" w:start="1"/>
<w:cols w:space="708"/>
</w:sectPr>
</w:wordDocument>
</xsl:template>
</xsl:stylesheet>
