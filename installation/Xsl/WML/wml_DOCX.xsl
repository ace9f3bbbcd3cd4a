<?xml version="1.0" encoding="windows-1251"?>
<!-- A printable document of the workstation (WordprocessingML 2003) as the
     parts of an Office Open XML word-processing package, in the flat package
     form (pkg:package/pkg:part): the main document, its styles, settings and
     fonts, one part per header and footer, pictures and the relationships.
     The programs write each part to a file and pack them into a .docx, the
     file the viewer shows and the PDF is made from: current office programs
     import it completely (merged cells, diagonal borders, page numbering of
     every section), which their import of the 2003 vocabulary does not.

     The two vocabularies share most names: elements of the 2003 namespace
     are written in the new one with hyphenated names joined ("sz-cs" becomes
     "szCs"). What differs is mapped here: the auxiliary wx: wrappers and
     hints and the aml: bookmarks are dropped (but for a print's row marks), w:vmerge and w:hmerge become
     w:vMerge and w:hMerge, headers and footers move from the section
     properties into parts of their own named by w:headerReference and
     w:footerReference, the section properties of every section but the last
     go into a paragraph's properties, pictures (w:binData) become media
     parts, and a few values are spelt anew. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:ow="http://schemas.microsoft.com/office/word/2003/wordml"
    xmlns:wx="http://schemas.microsoft.com/office/word/2003/auxHint"
    xmlns:aml="http://schemas.microsoft.com/aml/2001/core"
    xmlns:o="urn:schemas-microsoft-com:office:office"
    xmlns:v="urn:schemas-microsoft-com:vml"
    xmlns:w10="urn:schemas-microsoft-com:office:word"
    xmlns:pkg="http://schemas.microsoft.com/office/2006/xmlPackage"
    xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"
    xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"
    exclude-result-prefixes="ow wx aml pkg w r">
<!-- The prefixes of the output are excluded as well: each is declared where
     it is first used rather than copied onto every element a template
     makes, which costs a search of the tree above each element. -->
<xsl:output method="xml" encoding="UTF-8"/>
<xsl:strip-space elements="*"/>
<xsl:preserve-space elements="ow:t"/>

<xsl:variable name="W" select="'http://schemas.openxmlformats.org/wordprocessingml/2006/main'"/>
<xsl:variable name="REL" select="'http://schemas.openxmlformats.org/officeDocument/2006/relationships'"/>
<xsl:variable name="upper" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZ'"/>
<xsl:variable name="lower" select="'abcdefghijklmnopqrstuvwxyz'"/>

<!-- Every section's properties and, of those standing in the body, the last:
     it closes the body; the others close their section with a paragraph. -->
<xsl:variable name="sections" select="/ow:wordDocument/ow:body//ow:sectPr"/>
<xsl:variable name="lastSection" select="$sections[not(parent::ow:pPr)][last()]"/>
<xsl:variable name="parts" select="$sections/ow:hdr | $sections/ow:ftr"/>
<xsl:variable name="pictures" select="/ow:wordDocument/ow:body//ow:binData"/>
<xsl:key name="picture" match="ow:binData" use="@ow:name"/>

<xsl:template match="/">
  <pkg:package>
    <pkg:part pkg:name="/_rels/.rels" pkg:contentType="application/vnd.openxmlformats-package.relationships+xml">
      <pkg:xmlData>
        <Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
          <Relationship Id="rDocument" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>
        </Relationships>
      </pkg:xmlData>
    </pkg:part>
    <pkg:part pkg:name="/word/_rels/document.xml.rels" pkg:contentType="application/vnd.openxmlformats-package.relationships+xml">
      <pkg:xmlData>
        <Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
          <Relationship Id="rStyles" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
          <Relationship Id="rSettings" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>
          <Relationship Id="rFonts" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/fontTable" Target="fontTable.xml"/>
          <xsl:for-each select="$parts">
            <Relationship Id="r{generate-id()}" Target="{local-name()}{generate-id()}.xml"
                Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/{substring('headerfooter', 1 + 6 * number(local-name() = 'ftr'), 6)}"/>
          </xsl:for-each>
          <xsl:for-each select="$pictures">
            <Relationship Id="r{generate-id()}" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image">
              <xsl:attribute name="Target">media/<xsl:call-template name="picture-file"/></xsl:attribute>
            </Relationship>
          </xsl:for-each>
        </Relationships>
      </pkg:xmlData>
    </pkg:part>
    <pkg:part pkg:name="/word/document.xml" pkg:contentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml">
      <pkg:xmlData>
        <w:document>
          <w:body>
            <xsl:apply-templates select="/ow:wordDocument/ow:body/node()" mode="block"/>
            <xsl:apply-templates select="$lastSection"/>
          </w:body>
        </w:document>
      </pkg:xmlData>
    </pkg:part>
    <pkg:part pkg:name="/word/styles.xml" pkg:contentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml">
      <pkg:xmlData>
        <w:styles>
          <w:docDefaults>
            <w:rPrDefault>
              <w:rPr>
                <xsl:for-each select="/ow:wordDocument/ow:fonts/ow:defaultFonts">
                  <w:rFonts><xsl:apply-templates select="@*"/></w:rFonts>
                </xsl:for-each>
              </w:rPr>
            </w:rPrDefault>
            <w:pPrDefault/>
          </w:docDefaults>
          <xsl:apply-templates select="/ow:wordDocument/ow:styles/ow:latentStyles"/>
          <xsl:apply-templates select="/ow:wordDocument/ow:styles/ow:style"/>
        </w:styles>
      </pkg:xmlData>
    </pkg:part>
    <pkg:part pkg:name="/word/settings.xml" pkg:contentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml">
      <pkg:xmlData>
        <w:settings>
          <xsl:for-each select="/ow:wordDocument/ow:docPr">
            <xsl:apply-templates select="ow:zoom"/>
            <xsl:apply-templates select="ow:defaultTabStop"/>
            <xsl:apply-templates select="ow:evenAndOddHeaders"/>
            <xsl:for-each select="ow:characterSpacingControl">
              <w:characterSpacingControl>
                <xsl:attribute name="w:val">
                  <xsl:choose>
                    <xsl:when test="@ow:val = 'DontCompress'">doNotCompress</xsl:when>
                    <xsl:when test="@ow:val = 'CompressPunctuation'">compressPunctuation</xsl:when>
                    <xsl:otherwise>compressPunctuationAndJapaneseKana</xsl:otherwise>
                  </xsl:choose>
                </xsl:attribute>
              </w:characterSpacingControl>
            </xsl:for-each>
          </xsl:for-each>
        </w:settings>
      </pkg:xmlData>
    </pkg:part>
    <pkg:part pkg:name="/word/fontTable.xml" pkg:contentType="application/vnd.openxmlformats-officedocument.wordprocessingml.fontTable+xml">
      <pkg:xmlData>
        <w:fonts><xsl:apply-templates select="/ow:wordDocument/ow:fonts/ow:font"/></w:fonts>
      </pkg:xmlData>
    </pkg:part>
    <xsl:for-each select="$parts">
      <pkg:part pkg:name="/word/{local-name()}{generate-id()}.xml">
        <xsl:choose>
          <xsl:when test="self::ow:hdr">
            <xsl:attribute name="pkg:contentType">application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml</xsl:attribute>
            <pkg:xmlData><w:hdr><xsl:apply-templates select="node()" mode="block"/></w:hdr></pkg:xmlData>
          </xsl:when>
          <xsl:otherwise>
            <xsl:attribute name="pkg:contentType">application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml</xsl:attribute>
            <pkg:xmlData><w:ftr><xsl:apply-templates select="node()" mode="block"/></w:ftr></pkg:xmlData>
          </xsl:otherwise>
        </xsl:choose>
      </pkg:part>
    </xsl:for-each>
    <xsl:for-each select="$pictures">
      <pkg:part>
        <xsl:attribute name="pkg:name">/word/media/<xsl:call-template name="picture-file"/></xsl:attribute>
        <xsl:attribute name="pkg:contentType">
          <xsl:call-template name="picture-type"/>
        </xsl:attribute>
        <pkg:binaryData><xsl:value-of select="normalize-space(.)"/></pkg:binaryData>
      </pkg:part>
    </xsl:for-each>
  </pkg:package>
</xsl:template>

<!-- Content of the body, a header or a footer. The wrappers of sections and
     sub-sections give way to what they hold; a section's properties that
     stand in the body close their section with a paragraph, unless they are
     the document's last, which close the body. -->
<xsl:template match="wx:sect | wx:sub-section | wx:pBdrGroup" mode="block">
  <xsl:apply-templates select="node()" mode="block"/>
</xsl:template>
<xsl:template match="ow:sectPr" mode="block">
  <xsl:if test="generate-id() != generate-id($lastSection)">
    <w:p><w:pPr><xsl:apply-templates select="."/></w:pPr></w:p>
  </xsl:if>
</xsl:template>
<xsl:template match="node()" mode="block">
  <xsl:apply-templates select="."/>
</xsl:template>

<!-- Bookmarks and other annotations: what they enclose stays, the marks go;
     but the marks a print sets on rows to learn from the PDF on which page
     each row begins ("vpg" + n, ids from 900000) stay bookmarks. -->
<xsl:template match="aml:annotation[@ow:type = 'Word.Bookmark.Start'][starts-with(@ow:name, 'vpg')]">
  <w:bookmarkStart w:id="{@aml:id}" w:name="{@ow:name}"/>
</xsl:template>
<xsl:template match="aml:annotation[@ow:type = 'Word.Bookmark.End'][@aml:id &gt;= 900000]">
  <w:bookmarkEnd w:id="{@aml:id}"/>
</xsl:template>
<xsl:template match="aml:annotation">
  <xsl:apply-templates select="aml:content/node()"/>
</xsl:template>
<xsl:template match="wx:sub-section | wx:pBdrGroup">
  <xsl:apply-templates select="node()"/>
</xsl:template>
<xsl:template match="wx:* | o:DocumentProperties"/>
<xsl:template match="@wx:* | @aml:*"/>
<xsl:template match="ow:versionOfBuiltInStylenames | ow:listPr"/>

<xsl:template match="ow:sectPr">
  <w:sectPr>
    <xsl:for-each select="ow:hdr">
      <w:headerReference r:id="r{generate-id()}"><xsl:call-template name="part-type"/></w:headerReference>
    </xsl:for-each>
    <xsl:for-each select="ow:ftr">
      <w:footerReference r:id="r{generate-id()}"><xsl:call-template name="part-type"/></w:footerReference>
    </xsl:for-each>
    <xsl:apply-templates select="@*"/>
    <xsl:apply-templates select="node()[not(self::ow:hdr or self::ow:ftr)]"/>
  </w:sectPr>
</xsl:template>

<xsl:template name="part-type">
  <xsl:attribute name="w:type">
    <xsl:choose>
      <xsl:when test="@ow:type = 'even'">even</xsl:when>
      <xsl:when test="@ow:type = 'first'">first</xsl:when>
      <xsl:otherwise>default</xsl:otherwise>
    </xsl:choose>
  </xsl:attribute>
</xsl:template>

<xsl:template match="ow:vmerge">
  <w:vMerge><xsl:apply-templates select="@*"/></w:vMerge>
</xsl:template>
<xsl:template match="ow:hmerge">
  <w:hMerge><xsl:apply-templates select="@*"/></w:hMerge>
</xsl:template>

<!-- Text keeps its leading and trailing blanks. -->
<xsl:template match="ow:t">
  <w:t xml:space="preserve"><xsl:value-of select="."/></w:t>
</xsl:template>

<xsl:template match="ow:rFonts/@ow:fareast | ow:defaultFonts/@ow:fareast">
  <xsl:attribute name="w:eastAsia"><xsl:value-of select="."/></xsl:attribute>
</xsl:template>
<xsl:template match="ow:lang/@*">
  <xsl:attribute name="{concat('w:', translate(local-name(), '-', ''))}" namespace="{$W}">
    <xsl:call-template name="language"><xsl:with-param name="code" select="."/></xsl:call-template>
  </xsl:attribute>
</xsl:template>
<xsl:template match="ow:lang/@ow:fareast">
  <xsl:attribute name="w:eastAsia">
    <xsl:call-template name="language"><xsl:with-param name="code" select="."/></xsl:call-template>
  </xsl:attribute>
</xsl:template>
<xsl:template match="ow:tblLayout/@ow:type">
  <xsl:attribute name="w:type"><xsl:value-of select="translate(., $upper, $lower)"/></xsl:attribute>
</xsl:template>

<!-- Diagonal borders of a cell (the slope of a profile element) stay in the
     cell's borders and are drawn as lines over the cell as well: LibreOffice
     has no diagonal cell borders. A line spans the cell's width and its
     row's height from the top of the cell, whose content is put at its top
     so that the line starts where the cell does. -->
<xsl:template match="ow:tc[ow:tcPr/ow:tcBorders/*[self::ow:tl2br or self::ow:tr2bl][not(@ow:val = 'nil' or @ow:val = 'none')]]/ow:p[1]">
  <xsl:variable name="cell" select=".."/>
  <xsl:variable name="margin">
    <xsl:choose>
      <xsl:when test="$cell/ow:tcPr/ow:tcMar/ow:left/@ow:w"><xsl:value-of select="$cell/ow:tcPr/ow:tcMar/ow:left/@ow:w"/></xsl:when>
      <xsl:when test="$cell/ancestor::ow:tbl[1]/ow:tblPr/ow:tblCellMar/ow:left/@ow:w"><xsl:value-of select="$cell/ancestor::ow:tbl[1]/ow:tblPr/ow:tblCellMar/ow:left/@ow:w"/></xsl:when>
      <xsl:otherwise>108</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:variable name="height">
    <xsl:choose>
      <xsl:when test="$cell/../ow:trPr/ow:trHeight/@ow:val"><xsl:value-of select="$cell/../ow:trPr/ow:trHeight/@ow:val"/></xsl:when>
      <xsl:otherwise>400</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:variable name="left" select="format-number(-$margin div 20, '0.##')"/>
  <xsl:variable name="right" select="format-number(($cell/ow:tcPr/ow:tcW/@ow:w - $margin) div 20, '0.##')"/>
  <xsl:variable name="bottom" select="format-number($height div 20, '0.##')"/>
  <w:p>
    <xsl:apply-templates select="@* | ow:pPr"/>
    <xsl:for-each select="$cell/ow:tcPr/ow:tcBorders/*[self::ow:tl2br or self::ow:tr2bl][not(@ow:val = 'nil' or @ow:val = 'none')]">
      <xsl:variable name="weight">
        <xsl:choose>
          <xsl:when test="@ow:sz"><xsl:value-of select="format-number(@ow:sz div 8, '0.##')"/></xsl:when>
          <xsl:otherwise>0.5</xsl:otherwise>
        </xsl:choose>
      </xsl:variable>
      <w:r>
        <w:pict>
          <v:line style="position:absolute;z-index:1" strokecolor="black" strokeweight="{$weight}pt">
            <xsl:choose>
              <xsl:when test="self::ow:tl2br">
                <xsl:attribute name="from"><xsl:value-of select="concat($left, 'pt,0pt')"/></xsl:attribute>
                <xsl:attribute name="to"><xsl:value-of select="concat($right, 'pt,', $bottom, 'pt')"/></xsl:attribute>
              </xsl:when>
              <xsl:otherwise>
                <xsl:attribute name="from"><xsl:value-of select="concat($left, 'pt,', $bottom, 'pt')"/></xsl:attribute>
                <xsl:attribute name="to"><xsl:value-of select="concat($right, 'pt,0pt')"/></xsl:attribute>
              </xsl:otherwise>
            </xsl:choose>
          </v:line>
        </w:pict>
      </w:r>
    </xsl:for-each>
    <xsl:apply-templates select="node()[not(self::ow:pPr)]"/>
  </w:p>
</xsl:template>
<xsl:template match="ow:tc[ow:tcPr/ow:tcBorders/*[self::ow:tl2br or self::ow:tr2bl][not(@ow:val = 'nil' or @ow:val = 'none')]]/ow:tcPr/ow:vAlign">
  <w:vAlign w:val="top"/>
</xsl:template>

<!-- A paragraph that holds nothing but a page break (the padding of a page
     group to its reserved pages) is an empty paragraph that starts a page:
     LibreOffice carries a break at a paragraph's end over to the next
     paragraph, and loses it where that is the one closing a section. -->
<xsl:template match="ow:p[count(ow:r) = 1 and ow:r/ow:br[@ow:type = 'page'] and count(ow:r/*[not(self::ow:rPr)]) = 1 and not(ow:pPr/ow:sectPr)]">
  <w:p>
    <w:pPr>
      <xsl:apply-templates select="ow:pPr/ow:pStyle | ow:pPr/ow:keepNext | ow:pPr/ow:keepLines"/>
      <w:pageBreakBefore/>
      <xsl:apply-templates select="ow:pPr/*[not(self::ow:pStyle or self::ow:keepNext or self::ow:keepLines or self::ow:pageBreakBefore)]"/>
    </w:pPr>
  </w:p>
</xsl:template>

<!-- A drawing of several shapes: one run and one w:pict for each shape, with
     the shape types it may refer to; office programs read a single shape
     from each picture. -->
<xsl:template match="ow:r[ow:pict[count(*[not(self::v:shapetype or self::ow:binData)]) &gt; 1]]">
  <xsl:variable name="run" select="."/>
  <xsl:if test="*[not(self::ow:rPr or self::ow:pict)]">
    <w:r>
      <xsl:apply-templates select="ow:rPr | *[not(self::ow:rPr or self::ow:pict)]"/>
    </w:r>
  </xsl:if>
  <xsl:for-each select="ow:pict">
    <!-- Taken once: a drawing holds hundreds of lines. -->
    <xsl:variable name="types" select="v:shapetype"/>
    <xsl:for-each select="*[not(self::v:shapetype or self::ow:binData)]">
      <w:r>
        <xsl:apply-templates select="$run/ow:rPr"/>
        <w:pict>
          <xsl:apply-templates select="$types"/>
          <xsl:apply-templates select="."/>
        </w:pict>
      </w:r>
    </xsl:for-each>
  </xsl:for-each>
</xsl:template>

<!-- Pictures: the data becomes a media part, the reference to it the
     relationship that names that part. -->
<xsl:template match="ow:binData"/>
<xsl:template match="v:imagedata">
  <v:imagedata>
    <xsl:apply-templates select="@*[name() != 'src']"/>
    <xsl:for-each select="key('picture', @src)[1]">
      <xsl:attribute name="r:id"><xsl:value-of select="concat('r', generate-id())"/></xsl:attribute>
    </xsl:for-each>
  </v:imagedata>
</xsl:template>

<!-- The elements and attributes met most in our documents, each written out
     by a template of its own: the same as the general templates below, but
     without computing a name for every node, which takes most of the time
     of the transform. -->
<xsl:template match="ow:p"><w:p><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:p></xsl:template>
<xsl:template match="ow:r"><w:r><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:r></xsl:template>
<xsl:template match="ow:rPr"><w:rPr><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:rPr></xsl:template>
<xsl:template match="ow:pPr"><w:pPr><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:pPr></xsl:template>
<xsl:template match="ow:jc"><w:jc><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:jc></xsl:template>
<xsl:template match="ow:spacing"><w:spacing><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:spacing></xsl:template>
<xsl:template match="ow:sz"><w:sz><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:sz></xsl:template>
<xsl:template match="ow:vAlign"><w:vAlign><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:vAlign></xsl:template>
<xsl:template match="ow:tcW"><w:tcW><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tcW></xsl:template>
<xsl:template match="ow:tcPr"><w:tcPr><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tcPr></xsl:template>
<xsl:template match="ow:tc"><w:tc><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tc></xsl:template>
<xsl:template match="ow:b"><w:b><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:b></xsl:template>
<xsl:template match="ow:i"><w:i><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:i></xsl:template>
<xsl:template match="ow:u"><w:u><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:u></xsl:template>
<xsl:template match="ow:right"><w:right><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:right></xsl:template>
<xsl:template match="ow:left"><w:left><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:left></xsl:template>
<xsl:template match="ow:top"><w:top><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:top></xsl:template>
<xsl:template match="ow:bottom"><w:bottom><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:bottom></xsl:template>
<xsl:template match="ow:tr"><w:tr><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tr></xsl:template>
<xsl:template match="ow:trPr"><w:trPr><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:trPr></xsl:template>
<xsl:template match="ow:trHeight"><w:trHeight><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:trHeight></xsl:template>
<xsl:template match="ow:cantSplit"><w:cantSplit><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:cantSplit></xsl:template>
<xsl:template match="ow:tblHeader"><w:tblHeader><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tblHeader></xsl:template>
<xsl:template match="ow:gridCol"><w:gridCol><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:gridCol></xsl:template>
<xsl:template match="ow:gridSpan"><w:gridSpan><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:gridSpan></xsl:template>
<xsl:template match="ow:tblPr"><w:tblPr><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tblPr></xsl:template>
<xsl:template match="ow:tblCellMar"><w:tblCellMar><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tblCellMar></xsl:template>
<xsl:template match="ow:tblW"><w:tblW><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tblW></xsl:template>
<xsl:template match="ow:tblGrid"><w:tblGrid><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tblGrid></xsl:template>
<xsl:template match="ow:tblBorders"><w:tblBorders><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tblBorders></xsl:template>
<xsl:template match="ow:tbl"><w:tbl><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tbl></xsl:template>
<xsl:template match="ow:insideV"><w:insideV><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:insideV></xsl:template>
<xsl:template match="ow:insideH"><w:insideH><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:insideH></xsl:template>
<xsl:template match="ow:tcBorders"><w:tcBorders><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:tcBorders></xsl:template>
<xsl:template match="ow:color"><w:color><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:color></xsl:template>
<xsl:template match="ow:softHyphen"><w:softHyphen/></xsl:template>
<xsl:template match="ow:sz-cs"><w:szCs><xsl:apply-templates select="@*"/><xsl:apply-templates/></w:szCs></xsl:template>
<xsl:template match="@ow:val"><xsl:attribute name="w:val"><xsl:choose><xsl:when test=". = 'on'">1</xsl:when><xsl:when test=". = 'off'">0</xsl:when><xsl:otherwise><xsl:value-of select="."/></xsl:otherwise></xsl:choose></xsl:attribute></xsl:template>
<!-- The shapes that nearly every cell, paragraph and run of a table have,
     with their values written straight in: measures, alignments and sizes
     are never "on" or "off", and these types have no hyphen to join. -->
<xsl:template match="ow:sz[count(@*) = 1][@ow:val][not(node())]" priority="0.25"><w:sz w:val="{@ow:val}"/></xsl:template>
<xsl:template match="ow:sz-cs[count(@*) = 1][@ow:val][not(node())]" priority="0.25"><w:szCs w:val="{@ow:val}"/></xsl:template>
<xsl:template match="ow:jc[count(@*) = 1][@ow:val][not(node())]" priority="0.25"><w:jc w:val="{@ow:val}"/></xsl:template>
<xsl:template match="ow:vAlign[count(@*) = 1][@ow:val][not(node())]" priority="0.25"><w:vAlign w:val="{@ow:val}"/></xsl:template>
<xsl:template match="ow:spacing[count(@*) = 2][@ow:before][@ow:after][not(node())]" priority="0.25"><w:spacing w:before="{@ow:before}" w:after="{@ow:after}"/></xsl:template>
<xsl:template match="ow:tcW[count(@*) = 2][@ow:w][@ow:type][not(contains(@ow:type, '-'))][not(node())]" priority="0.25"><w:tcW w:w="{@ow:w}" w:type="{@ow:type}"/></xsl:template>
<!-- The lines of the drawings, hundreds of them in a graphical report; their
     attributes are VML's own. -->
<xsl:template match="v:line"><xsl:copy><xsl:copy-of select="@*"/><xsl:apply-templates/></xsl:copy></xsl:template>
<!-- Measures and colours: never "on" or "off". -->
<xsl:template match="@ow:w"><xsl:attribute name="w:w"><xsl:value-of select="."/></xsl:attribute></xsl:template>
<xsl:template match="@ow:before"><xsl:attribute name="w:before"><xsl:value-of select="."/></xsl:attribute></xsl:template>
<xsl:template match="@ow:after"><xsl:attribute name="w:after"><xsl:value-of select="."/></xsl:attribute></xsl:template>
<xsl:template match="@ow:space"><xsl:attribute name="w:space"><xsl:value-of select="."/></xsl:attribute></xsl:template>
<xsl:template match="@ow:sz"><xsl:attribute name="w:sz"><xsl:value-of select="."/></xsl:attribute></xsl:template>
<xsl:template match="@ow:color"><xsl:attribute name="w:color"><xsl:value-of select="."/></xsl:attribute></xsl:template>
<xsl:template match="@ow:h"><xsl:attribute name="w:h"><xsl:value-of select="."/></xsl:attribute></xsl:template>

<!-- Any other element of the 2003 vocabulary, and its attributes, under the
     same name in the new one. -->
<xsl:template match="ow:*">
  <xsl:variable name="name">
    <xsl:call-template name="joined"><xsl:with-param name="text" select="local-name()"/></xsl:call-template>
  </xsl:variable>
  <xsl:element name="w:{$name}" namespace="{$W}">
    <xsl:apply-templates select="@*"/>
    <xsl:apply-templates select="node()"/>
  </xsl:element>
</xsl:template>
<xsl:template match="@ow:*">
  <xsl:variable name="name">
    <xsl:call-template name="joined"><xsl:with-param name="text" select="local-name()"/></xsl:call-template>
  </xsl:variable>
  <xsl:attribute name="w:{$name}" namespace="{$W}">
    <xsl:choose>
      <xsl:when test=". = 'on'">1</xsl:when>
      <xsl:when test=". = 'off'">0</xsl:when>
      <xsl:when test="local-name() = 'type' or local-name() = 'h-rule' or local-name() = 'line-rule' or local-name() = 'fmt'">
        <xsl:call-template name="joined"><xsl:with-param name="text" select="."/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:attribute>
</xsl:template>

<!-- Drawings (VML) and whatever else is not of the 2003 vocabulary stay as
     they are; the text boxes inside them are converted. -->
<xsl:template match="*">
  <xsl:element name="{name()}" namespace="{namespace-uri()}">
    <xsl:apply-templates select="@*"/>
    <xsl:apply-templates select="node()"/>
  </xsl:element>
</xsl:template>
<xsl:template match="@*">
  <xsl:copy/>
</xsl:template>

<!-- "line-rule" becomes "lineRule", "at-least" "atLeast". -->
<xsl:template name="joined">
  <xsl:param name="text"/>
  <xsl:choose>
    <xsl:when test="contains($text, '-')">
      <xsl:variable name="rest" select="substring-after($text, '-')"/>
      <xsl:value-of select="substring-before($text, '-')"/>
      <xsl:value-of select="translate(substring($rest, 1, 1), $lower, $upper)"/>
      <xsl:call-template name="joined"><xsl:with-param name="text" select="substring($rest, 2)"/></xsl:call-template>
    </xsl:when>
    <xsl:otherwise><xsl:value-of select="$text"/></xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- Languages: "UK" of the 2003 vocabulary is "uk-UA" in the new one. -->
<xsl:template name="language">
  <xsl:param name="code"/>
  <xsl:variable name="c" select="translate($code, $lower, $upper)"/>
  <xsl:choose>
    <xsl:when test="$c = 'UK'">uk-UA</xsl:when>
    <xsl:when test="$c = 'RU'">ru-RU</xsl:when>
    <xsl:when test="$c = 'EN'">en-US</xsl:when>
    <xsl:when test="contains($c, '-')">
      <xsl:value-of select="concat(translate(substring-before($c, '-'), $upper, $lower), '-', substring-after($c, '-'))"/>
    </xsl:when>
    <xsl:otherwise><xsl:value-of select="translate($c, $upper, $lower)"/></xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template name="picture-file">
  <xsl:variable name="ext" select="translate(substring-after(substring(@ow:name, string-length(@ow:name) - 4), '.'), $upper, $lower)"/>
  <xsl:value-of select="concat('p', generate-id(), '.')"/>
  <xsl:choose>
    <xsl:when test="$ext = 'png' or $ext = 'jpg' or $ext = 'jpeg' or $ext = 'gif' or $ext = 'bmp' or $ext = 'emf' or $ext = 'wmf'"><xsl:value-of select="$ext"/></xsl:when>
    <xsl:otherwise>bin</xsl:otherwise>
  </xsl:choose>
</xsl:template>
<xsl:template name="picture-type">
  <xsl:variable name="file"><xsl:call-template name="picture-file"/></xsl:variable>
  <xsl:variable name="ext" select="substring-after($file, '.')"/>
  <xsl:choose>
    <xsl:when test="$ext = 'png'">image/png</xsl:when>
    <xsl:when test="$ext = 'jpg' or $ext = 'jpeg'">image/jpeg</xsl:when>
    <xsl:when test="$ext = 'gif'">image/gif</xsl:when>
    <xsl:when test="$ext = 'bmp'">image/bmp</xsl:when>
    <xsl:when test="$ext = 'emf'">image/x-emf</xsl:when>
    <xsl:when test="$ext = 'wmf'">image/x-wmf</xsl:when>
    <xsl:otherwise>application/octet-stream</xsl:otherwise>
  </xsl:choose>
</xsl:template>

</xsl:stylesheet>
