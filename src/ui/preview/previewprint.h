// The printout of the preview list: the settings of "Print Format" turned into fonts, colours
// and margins of a page, the pages of the rows (printlayout.h), and the drawing of one page,
// shared by the print dialog's page preview and the printing itself.
#pragma once

#include <QFont>
#include <QPageLayout>
#include <QRect>
#include <memory>
#include <vector>

#include "engine/preview/previewmodel.h"
#include "settings/optionsfilecomponents.h"
#include "ui/preview/printlayout.h"

class QPainter;
class QPrinter;

namespace pelmar {

class cPreviewListModel;
class TPreviewDelegate;

// The grey of a block shade: red, green and blue each 255 * percent / 100, rounded.
QColor BlockShade(int percent);

class cPreviewPrint {
 public:
  // `rows`: the rows to print (row values of the preview, all or the selected ones) in list
  // order, with their positions in the list (for the alternating background).
  cPreviewPrint(cPreviewModel &model, const cPrintFormat &format, bool metric, const std::vector<int> &positions);
  ~cPreviewPrint();

  // Lays the pages out for a page of `pageSize` (device pixels of `dpi`) with the printer's
  // unprintable margins `printerMargins` (pixels), which are taken off the four margins.
  void Layout(const QSize &pageSize, int dpi, const QMarginsF &printerMargins);
  int PageCount() const { return int(m_pages.size()); }
  const std::vector<cPrintPage> &Pages() const { return m_pages; }
  // Draws page `page` (1-based) onto `painter`, whose origin is the printable area's corner.
  void DrawPage(QPainter &painter, int page) const;
  // Prints pages `fromPage` .. the last onto `printer`; the failure's text, or empty.
  QString Print(QPrinter &printer, int fromPage, const std::function<void(int page, int pages)> &progress);

 private:
  int Pixels(int value) const;  // a margin or spacing value in device pixels
  cPreviewModel &m_model;
  cPrintFormat m_format;
  bool m_metric;
  std::vector<int> m_positions;
  int m_dpi = 96;
  QSize m_pageSize;
  QRect m_area;  // the area between the margins
  QFont m_headerFont, m_dataFont;
  cPrintMetrics m_metrics;
  std::vector<cPrintPage> m_pages;
  std::unique_ptr<cPreviewListModel> m_listModel;
  std::unique_ptr<TPreviewDelegate> m_delegate;
  std::vector<int> m_heights;
};

}  // namespace pelmar
