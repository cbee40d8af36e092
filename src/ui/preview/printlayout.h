// The page layout of the preview's printout, in the units of the page (pixels of the printer's
// resolution): which rows go on which page. Pure arithmetic, so the paging rules are tested
// without a printer.
//
// Page 1 carries the long header (file name and page number, date and time, the counts, the
// remark when there is one, then an empty line); every later page the short one (file name and
// page number, an empty line). Every page then has the column header (one data line, the
// spacing, and the dividing line when asked for). A row goes on the page when it ends above
// the bottom margin less half the spacing; otherwise it starts the next page.
#pragma once

#include <vector>

namespace pelmar {

struct cPrintMetrics {
  int Top = 0;          // the top margin
  int Bottom = 0;       // the bottom margin's position (page height less the bottom margin)
  int HeaderLine = 0;   // one line of the header font
  int DataLine = 0;     // one line of the data font
  int Spacing = 0;      // below the column header and below every row
  int DividingLine = 0; // the pen width below the column header; 0 without the line
  bool Remark = false;  // the first page's header has a remark line
};

struct cPrintPage {
  int FirstRow = 0;  // indexes into the printed rows
  int LastRow = -1;  // FirstRow - 1 for a page without rows
  int RowsTop = 0;   // where the first row starts
};

// The height of the header of page `page` (1-based).
int PrintHeaderHeight(const cPrintMetrics &m, int page);
// The pages of rows of the given heights (each row's own height, without the spacing). At
// least one page; a row taller than a whole page gets a page of its own.
std::vector<cPrintPage> LayoutPrintPages(const std::vector<int> &rowHeights, const cPrintMetrics &m);

}  // namespace pelmar
