/*
 * Splits printed rows into pages: each page's rows start below its header, the column line, the
 * spacing and the dividing line. A row goes to a new page when it would end past the bottom limit.
 */
#include "ui/preview/printlayout.h"

namespace pelmar {

int PrintHeaderHeight(const cPrintMetrics &m, int page) {
  // Page 1 has four lines (five with a remark); every later page has the page line and the empty
  // line.
  const int lines = page == 1 ? (3 + (m.Remark ? 1 : 0) + 1) : 2;
  return lines * m.HeaderLine;
}

std::vector<cPrintPage> LayoutPrintPages(const std::vector<int> &rowHeights, const cPrintMetrics &m) {
  std::vector<cPrintPage> pages;
  auto startPage = [&](int firstRow) {
    cPrintPage page;
    page.FirstRow = firstRow;
    page.LastRow = firstRow - 1;
    page.RowsTop = m.Top + PrintHeaderHeight(m, int(pages.size()) + 1) + m.DataLine + m.Spacing + m.DividingLine;
    pages.push_back(page);
  };
  startPage(0);
  int y = pages.back().RowsTop;
  const int limit = m.Bottom - m.Spacing / 2;
  for (int row = 0; row < int(rowHeights.size()); ++row) {
    const int end = y + rowHeights[std::size_t(row)];
    // A row is moved only off a page that already holds rows, so a row taller than a page still
    // gets a page of its own. With no rows the result is one empty page, with LastRow at -1.
    if (end > limit && pages.back().LastRow >= pages.back().FirstRow) {
      startPage(row);
      y = pages.back().RowsTop;
    }
    pages.back().LastRow = row;
    y += rowHeights[std::size_t(row)] + m.Spacing;
  }
  return pages;
}

}  // namespace pelmar
