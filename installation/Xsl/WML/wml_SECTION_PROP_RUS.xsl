<?xml version="1.0" encoding="windows-1251"?>
<!-- Преобразование страниц печатного ТРА: свойства раздела группы пунктов (лист А4, поля, номер страницы вверху по центру, нумерация с первой страницы группы). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
 xmlns:w="http://schemas.microsoft.com/office/word/2003/wordml"
 xmlns:wx="http://schemas.microsoft.com/office/word/2003/auxHint">
<xsl:output method="xml" encoding="windows-1251"/>
<xsl:param name="v_START_PAGE_NUM" select="1"/>
<xsl:param name="v_PAGES_COUNT" select="1"/>
<xsl:template match="/">
<w:wordDocument>
<w:sectPr>
<w:hdr w:type="odd"><w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:fldSimple w:instr=" PAGE "><w:r><w:rPr><w:sz w:val="20"/></w:rPr><w:t><xsl:value-of select="$v_START_PAGE_NUM"/></w:t></w:r></w:fldSimple></w:p></w:hdr>
<w:pgSz w:w="11906" w:h="16838"/>
<w:pgMar w:top="1134" w:right="1134" w:bottom="851" w:left="1134" w:header="567" w:footer="567" w:gutter="0"/>
<w:pgNumType w:start="{$v_START_PAGE_NUM}"/>
<w:cols w:space="708"/>
</w:sectPr>
</w:wordDocument>
</xsl:template>
</xsl:stylesheet>
