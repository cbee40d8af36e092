/*
 * Prints the preview list. Layout turns the Print Format settings and a page size into fonts, a
 * printable area, a delegate and the page breaks. DrawPage draws the header and one page's rows
 * with the same delegate the list uses, and Print runs DrawPage over a printer. Layout must be
 * called before DrawPage or Print: until then there are no pages, and the delegate, list model and
 * row heights are what DrawPage uses.
 */
#include "ui/preview/previewprint.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QStyleOptionViewItem>

#include "engine/checks/checkfailure.h"
#include "engine/preview/previewtexts.h"
#include "engine/run/run.h"
#include "log/logformat.h"
#include "platform/clock.h"
#include "settings/parameters.h"
#include "ui/preview/previewlist.h"

namespace pelmar {
namespace {

QFont PrintFont(const QString &name, int points, bool bold, bool italic, int dpi) {
  QFont font(name);
  // Pixel sizes keep the metrics the same on the printer and on the page preview's picture.
  font.setPixelSize(std::max(1, points * dpi / 72));
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace

QColor BlockShade(int percent) {
  // The percent is clamped to 0..100 and rounded, so 50 gives 128.
  const int v = int(255.0 * std::clamp(percent, 0, 100) / 100.0 + 0.5);
  return QColor(v, v, v);
}

cPreviewPrint::cPreviewPrint(cPreviewModel &model, const cPrintFormat &format, bool metric, const std::vector<int> &positions)
    : m_model(model), m_format(format), m_metric(metric), m_positions(positions),
      m_listModel(std::make_unique<cPreviewListModel>(model)) {}

cPreviewPrint::~cPreviewPrint() = default;

int cPreviewPrint::Pixels(int value) const {
  // Whole millimetres in a metric locale, hundredths of an inch otherwise.
  return m_metric ? int(value * m_dpi / 25.4 + 0.5) : int(value * m_dpi / 100.0 + 0.5);
}

void cPreviewPrint::Layout(const QSize &pageSize, int dpi, const QMarginsF &printerMargins) {
  m_dpi = dpi;
  m_pageSize = pageSize;
  // The printer's unprintable margins are taken off each page margin, never below zero. The area
  // keeps at least 10 pixels each way.
  const int left = std::max(0, Pixels(m_format.LeftMargin) - int(printerMargins.left()));
  const int top = std::max(0, Pixels(m_format.TopMargin) - int(printerMargins.top()));
  const int right = std::max(0, Pixels(m_format.RightMargin) - int(printerMargins.right()));
  const int bottom = std::max(0, Pixels(m_format.BottomMargin) - int(printerMargins.bottom()));
  m_area = QRect(left, top, std::max(10, pageSize.width() - left - right), std::max(10, pageSize.height() - top - bottom));
  m_headerFont = PrintFont(m_format.HeaderFontName, m_format.HeaderFontSize, m_format.HeaderFontBold, m_format.HeaderFontItalic, dpi);
  m_dataFont = PrintFont(m_format.DataFontName, m_format.DataFontSize, m_format.DataFontBold, m_format.DataFontItalic, dpi);

  // The screen look is kept except for the font. Without colour the blocks become grey shades, all
  // text black and folder counts uncoloured.
  cPreviewLook look = cPreviewLook::FromSettings(m_model.Run().P.PreviewParameters);
  look.Font = m_dataFont;
  if (!m_format.InColor) {
    look.Block1 = BlockShade(m_format.BlockShade1);
    look.Block2 = BlockShade(m_format.BlockShade2);
    look.Forward = look.Skip = look.Delete = look.Backward = Qt::black;
    look.CountColors = false;
  }
  // A new delegate per layout, since its fonts and measured column widths depend on the dpi.
  m_delegate = std::make_unique<TPreviewDelegate>(m_model, look);

  m_metrics.Top = m_area.top();
  m_metrics.Bottom = m_area.bottom();
  m_metrics.HeaderLine = QFontMetrics(m_headerFont).height();
  m_metrics.DataLine = m_delegate->LineHeight();
  m_metrics.Spacing = Pixels(m_format.Spacing);
  // The dividing line is PenWidth times dpi over 254 pixels thick, at least 1, or 0 when it is
  // off; 5 at 600 dpi gives 11.
  m_metrics.DividingLine = m_format.DividingLine ? std::max(1, m_format.PenWidth * dpi / 254) : 0;
  m_metrics.Remark = !m_format.Remark.isEmpty();
  m_heights.clear();
  QStyleOptionViewItem option;
  // Heights come from the delegate's own sizeHint at each row's list position, so the page breaks
  // match what paint will draw.
  for (const int position : m_positions)
    m_heights.push_back(m_delegate->sizeHint(option, m_listModel->index(position)).height());
  m_pages = LayoutPrintPages(m_heights, m_metrics);
}

void cPreviewPrint::DrawPage(QPainter &painter, int page) const {
  if (page < 1 || page > PageCount()) return;
  const cRun &run = m_model.Run();
  const cParameters &p = run.P;
  const QLocale &locale = p.Locale;
  const int line = m_metrics.HeaderLine;
  int y = m_area.top();
  painter.save();
  painter.setPen(Qt::black);
  painter.setFont(m_headerFont);
  // Header lines may reach into the right margin but never off the printable page: a longer
  // one is shortened.
  const int wide = std::max(m_area.width(), m_pageSize.width() - m_area.left());
  auto headerLine = [&](const QString &text, int width, Qt::TextElideMode mode) {
    painter.drawText(QRect(m_area.left(), y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(text, mode, width));
  };
  const QString pageText = QStringLiteral("Page %1 of %2").arg(page).arg(PageCount());
  const int pageWidth = painter.fontMetrics().horizontalAdvance(pageText);
  painter.drawText(QRect(m_area.left(), y, m_area.width(), line), Qt::AlignRight | Qt::AlignVCenter, pageText);
  // The file name gets the width left of the page text less one line height, shortened in the
  // middle.
  headerLine(p.CurrentFileName, std::max(0, m_area.width() - pageWidth - line), Qt::ElideMiddle);
  y += line;
  // Page 1 adds the date, the totals and the optional remark; together with the page line and the
  // empty line this is the header that PrintHeaderHeight counts.
  if (page == 1) {
    const QDateTime now = p.Clock ? p.Clock->Now() : QDateTime::currentDateTime();
    headerLine(locale.dayName(now.date().dayOfWeek()) + u' ' + ShortDateTime(now, locale), wide, Qt::ElideRight);
    y += line;
    headerLine(QStringLiteral("Forward %1, Skip %2, Delete %3, Backward %4; %5")
                   .arg(p.TotalForward).arg(p.TotalSkip).arg(p.TotalDelete).arg(p.TotalBackward)
                   .arg(TransferText(p.BytesToProcess, locale)),
               wide, Qt::ElideRight);
    y += line;
    if (m_metrics.Remark) {
      headerLine(m_format.Remark, wide, Qt::ElideRight);
      y += line;
    }
  }
  y += line;  // the empty line
  // Column header: the two drives with the space left, each in its half.
  painter.setFont(m_dataFont);
  const int half = m_area.width() / 2;
  QFont bold = m_dataFont;
  bold.setBold(true);
  auto column = [&](int x, const QString &drive, std::int64_t left, std::int64_t freeSpace) {
    const QRect cell(x, y, half - 8, m_metrics.DataLine);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, drive);
    painter.setFont(m_dataFont);
    // Space left is red only in colour, when it is negative and the free space is known. An FTP
    // destination passes -1 as free space, so it is never red.
    painter.setPen(m_format.InColor && left < 0 && freeSpace >= 0 ? QColor(Qt::red) : QColor(Qt::black));
    painter.drawText(cell, Qt::AlignRight | Qt::AlignVCenter, SpaceLeftText(left, freeSpace, locale));
  };
  column(m_area.left(), p.RunSrcDrive, p.SrcSpaceLeft, p.SrcFreeSpace);
  column(m_area.left() + half, (p.DestType == kDestFtp) ? p.RunDestServer : p.RunDestDrive, p.DestSpaceLeft,
         (p.DestType == kDestFtp) ? -1 : p.DestFreeSpace);
  y += m_metrics.DataLine + m_metrics.Spacing;
  if (m_metrics.DividingLine > 0) {
    painter.fillRect(QRect(m_area.left(), y, m_area.width(), m_metrics.DividingLine), Qt::black);
    y += m_metrics.DividingLine;
  }
  // The rows as the list draws them.
  const cPrintPage &pageRows = m_pages[std::size_t(page - 1)];
  // The rows start at the top computed by LayoutPrintPages from the same metrics, not at the y
  // reached by the header drawing.
  y = pageRows.RowsTop;
  QStyleOptionViewItem option;
  option.palette.setColor(QPalette::Text, m_format.InColor ? QColor(Qt::black) : QColor(Qt::black));
  for (int row = pageRows.FirstRow; row <= pageRows.LastRow; ++row) {
    option.rect = QRect(m_area.left(), y, m_area.width(), m_heights[std::size_t(row)]);
    // Each row is painted at its list position, so the alternating background follows the list and
    // not the order of the printed rows.
    m_delegate->paint(&painter, option, m_listModel->index(m_positions[std::size_t(row)]));
    y += m_heights[std::size_t(row)] + m_metrics.Spacing;
  }
  painter.restore();
}

QString cPreviewPrint::Print(QPrinter &printer, int fromPage, const std::function<void(int, int)> &progress) {
  QPainter painter;
  if (!painter.begin(&printer)) return QStringLiteral("The printer could not be started.");
  // The first page is clamped into 1..PageCount; a new page is started before every page but the
  // first, and progress gets pages done and pages to do.
  const int first = std::clamp(fromPage, 1, std::max(1, PageCount()));
  for (int page = first; page <= PageCount(); ++page) {
    if (page > first) printer.newPage();
    DrawPage(painter, page);
    if (progress) progress(page - first + 1, PageCount() - first + 1);
  }
  return painter.end() ? QString() : QStringLiteral("The document could not be finished.");
}

}  // namespace pelmar
