// Page counts of printed groups as the viewer lays them out (the documents
// converted to PDF by one LibreOffice process for the whole batch, each PDF's
// pages read by poppler), and the print of an act without windows.
#pragma once

#include "cls_WORDML.h"

#include <string>
#include <vector>

namespace actwriter {

// The pages of a PDF file; 0 when it cannot be read.
int PdfPageCount(const std::string& pdf);

// The pages of a PDF file and the pages its layout marks (named
// destinations "vpg" + n) begin on; 0 pages when it cannot be read.
PageLayout PdfLayout(const std::string& pdf);

// One layout per document (0 pages where none could be had), from one batch
// conversion into a temporary folder that is removed afterwards. `error`
// tells why layouts are missing.
std::vector<PageLayout> CountPagesByOffice(const std::vector<std::string>& documents, std::string* error = nullptr);

// CountPagesByOffice as the counter of a print run.
PageCounter OfficePageCounter();

enum class ToolPrintResult { Printed, UnknownGroup, NoTemplate, PageCountFailed, WriteFailed, PdfFailed };

// Prints the groups of the act named in `groups` (codes of TRA/TRA_FOR_PRINT
// separated by commas, or "all") into `outPath`, padded to the reserved
// pages; with `pdf` the document is also converted to PDF next to it (same
// base name). The act's template must be loaded. `error` tells what failed.
ToolPrintResult PrintActTo(cls_TRA& act, const std::string& groups, const std::string& outPath, bool pdf,
                           std::string* error);

}  // namespace actwriter
