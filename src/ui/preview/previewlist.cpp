/*
 * Draws the preview list: the row colours and font taken from the profile's settings, a flat item
 * model whose items carry only a row value, and a delegate that paints each row from cPreviewModel
 * when asked. paint fills the alternating or selected background, then gives folder rows to
 * PaintFolder and file rows to PaintFile. PaintFile draws the margin marks and the category arrow
 * and calls PaintSide once for each side. sizeHint and PaintSide both follow the run's one-line
 * setting, so a row's height and its drawing agree. The date and time column widths are measured
 * once, in the constructor.
 */
#include "ui/preview/previewlist.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

#include "engine/preview/previewtexts.h"
#include "engine/run/run.h"
#include "platform/filetime.h"
#include "settings/parameters.h"

namespace pelmar {

// Red comes from the lowest byte, green from the next and blue from the third; the top byte is
// ignored. So 0x0000FF gives pure red and 0xFF0000 gives pure blue.
QColor ColorFromSetting(std::int32_t value) {
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Each System switch takes a palette colour in place of the stored one: Base and AlternateBase for
// the blocks, the normal text colour for Forward and Backward, and the disabled text grey for Skip
// and Delete.
cPreviewLook cPreviewLook::FromSettings(const cPreviewParameters &s) {
  const QPalette palette = QApplication::palette();
  cPreviewLook look;
  look.Block1 = s.Block1System ? palette.color(QPalette::Base) : ColorFromSetting(s.Block1Color);
  look.Block2 = s.Block2System ? palette.color(QPalette::AlternateBase) : ColorFromSetting(s.Block2Color);
  const QColor text = palette.color(QPalette::Text);
  const QColor grey = palette.color(QPalette::Disabled, QPalette::Text);
  look.Forward = s.ForwardSystem ? text : ColorFromSetting(s.ForwardColor);
  look.Skip = s.SkipSystem ? grey : ColorFromSetting(s.SkipColor);
  look.Delete = s.DeleteSystem ? grey : ColorFromSetting(s.DeleteColor);
  look.Backward = s.BackwardSystem ? text : ColorFromSetting(s.BackwardColor);
  look.Font = QApplication::font();
  // A font the system does not have keeps the application's family, only the size is taken.
  if (!s.FontName.isEmpty()) look.Font.setFamily(s.FontName);
  // The stored size is raised by one point, so a setting of 9 draws at 10 points; zero or less
  // keeps the application font's size.
  if (s.FontSize > 0) look.Font.setPointSize(s.FontSize + 1);
  look.ForcePaths = s.ForcePaths;
  return look;
}

// Any category that is not Forward, Skip or Delete falls to the Backward colour.
QColor cPreviewLook::TextColor(std::uint16_t category) const {
  switch (category) {
    case kForward: return Forward;
    case kSkip: return Skip;
    case kDelete: return Delete;
    default: return Backward;
  }
}

// Drops one character at a time, keeping the extra character on the left when the count is odd,
// until the text with " ... " in the middle fits. For "abcdefgh" the first try keeps 7 characters:
// "abcd ... fgh". If even " ... " alone is too wide, the trimmed "..." is returned without a width
// check.
QString ShortenMiddle(const QString &text, const QFontMetrics &metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  const QString dots = QStringLiteral(" ... ");
  int keep = int(text.size());
  while (keep > 0) {
    --keep;
    const int left = (keep + 1) / 2, right = keep / 2;
    const QString candidate = text.left(left) + dots + text.right(right);
    if (metrics.horizontalAdvance(candidate) <= width) return candidate;
  }
  return dots.trimmed();
}

// ---- model ----

cPreviewListModel::cPreviewListModel(cPreviewModel &model, QObject *parent) : QAbstractListModel(parent), m_model(model) {}

// The list is flat, so only the invisible root has children.
int cPreviewListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_model.RowCount(); }

QVariant cPreviewListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= m_model.RowCount()) return {};
  // The row value itself, which sizeHint reads to tell folder rows from file rows.
  if (role == Qt::UserRole) return m_model.RowAt(index.row());
  if (role == Qt::ToolTipRole) return QStringLiteral("Right-click for commands");
  if (role == Qt::AccessibleTextRole || role == Qt::DisplayRole) {
    // A row that is both a candidate and a group would show the candidate's file name, because
    // candidates are checked first.
    if (const cCandidate *c = m_model.CandidateAt(index.row())) return c->fileName();
    if (const cFolder *g = m_model.GroupAt(index.row())) return g->Caption;
  }
  return {};
}

// The empty begin/end pair makes every view drop its cached rows and ask rowCount and data again.
void cPreviewListModel::Reset() {
  beginResetModel();
  endResetModel();
}

void cPreviewListModel::Repaint() {
  // With no rows nothing is emitted, since index(-1) would not be a valid end of the range.
  if (rowCount() > 0) Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

// ---- delegate ----

TPreviewDelegate::TPreviewDelegate(cPreviewModel &model, const cPreviewLook &look, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_look(look), m_bold(look.Font) {
  // The bold copy of the row font is used for file names, folder captions and the line height.
  m_bold.setBold(true);
  const QFontMetrics metrics(m_look.Font);
  const QLocale &locale = m_model.Run().P.Locale;
  // The widest short date of the last days of 1999 and 2000, and the long time of 23:59:59.
  for (const int year : {1999, 2000})
    for (int day = 25; day <= 31; ++day)
      m_dateWidth = std::max(m_dateWidth, metrics.horizontalAdvance(locale.toString(QDate(year, 12, day), QLocale::ShortFormat)));
  // The longest possible time, 23:59:59, is formatted to fix the width of the time column.
  cFileInfo late{FileTimeFromFields(QDate(2000, 12, 31), QTime(23, 59, 59)), 0, 0};
  m_timeWidth = metrics.horizontalAdvance(PreviewTime(late, locale));
}

int TPreviewDelegate::LineHeight() const { return QFontMetrics(m_bold).height(); }

// Folder rows and the one-line setting give one line plus 4 pixels, otherwise two lines plus 8,
// never under 16. With a 15-pixel line that is 19 or 38. The width of 200 is only a nominal
// figure.
QSize TPreviewDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const {
  const int line = LineHeight();
  const bool folder = IsFolderRow(index.data(Qt::UserRole).toInt());
  const bool oneLine = folder || m_model.Run().P.RunOneLine;
  return {200, std::max(16, oneLine ? line + 4 : 2 * line + 8)};
}

void TPreviewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
  const bool selected = option.state & QStyle::State_Selected;
  // save and restore leave the caller's pen, brush and font as they were, which matters when the
  // print code paints row after row with one painter.
  painter->save();
  // Unselected rows alternate by the index's row: even rows get Block1, odd rows Block2.
  painter->fillRect(option.rect, selected ? option.palette.color(QPalette::Highlight)
                                          : (index.row() % 2 == 0 ? m_look.Block1 : m_look.Block2));
  if (const cFolder *g = m_model.GroupAt(index.row()))
    PaintFolder(painter, option.rect, *g, selected, option.palette);
  else if (const cCandidate *c = m_model.CandidateAt(index.row()))
    PaintFile(painter, option.rect, *c, selected, option.palette);
  painter->restore();
}

void TPreviewDelegate::PaintFolder(QPainter *painter, const QRect &rect, const cFolder &g, bool selected,
                                   const QPalette &palette) const {
  // The folder image: a closed folder, or an open one with its lid tilted.
  const QRect icon(rect.left() + 3, rect.top() + (rect.height() - 11) / 2, 14, 11);
  // The 14 by 11 image is centred vertically: the body starts 2 pixels lower and a 6 by 2 tab sits
  // on top. Its fill is yellow when counts are coloured and grey otherwise, so a monochrome
  // printout gets grey folders.
  painter->setPen(QColor(0x80, 0x60, 0x00));
  painter->setBrush(m_look.CountColors ? QColor(0xF0, 0xC8, 0x40) : QColor(0xC0, 0xC0, 0xC0));
  painter->drawRect(icon.adjusted(0, 2, 0, 0));
  painter->drawRect(QRect(icon.left(), icon.top(), 6, 2));
  // The open lid is a parallelogram from the middle of the body to the bottom, reaching 2 pixels
  // past the body's right edge.
  if (g.Open) {
    QPainterPath lid;
    lid.moveTo(icon.left() + 3, icon.top() + 5);
    lid.lineTo(icon.right() + 2, icon.top() + 5);
    lid.lineTo(icon.right(), icon.bottom());
    lid.lineTo(icon.left(), icon.bottom());
    lid.closeSubpath();
    painter->setBrush(QColor(0xFF, 0xE0, 0x80));
    painter->drawPath(lid);
  }
  painter->setFont(m_bold);
  const QFontMetrics metrics(m_bold);
  const QLocale &locale = m_model.Run().P.Locale;
  // The four counts at the right, in their fixed colours.
  const std::pair<std::int32_t, QColor> counts[] = {{g.CountForward, QColor(0x00, 0x80, 0x00)},
                                                    {g.CountSkip, QColor(0x80, 0x80, 0x00)},
                                                    {g.CountDelete, QColor(0x80, 0x00, 0x00)},
                                                    {g.CountBackward, QColor(0x00, 0x00, 0x80)}};
  // Each of the four count columns is as wide as "0,000,000" plus 8 pixels of gap, and the block
  // is measured back from the right edge.
  const int countWidth = metrics.horizontalAdvance(QStringLiteral("0,000,000")) + 8;
  int x = rect.right() - 4 * countWidth;
  for (const auto &[count, color] : counts) {
    // A selected row draws every count in the highlighted text colour; with CountColors off,
    // counts take the Forward colour instead of their fixed ones.
    painter->setPen(selected ? palette.color(QPalette::HighlightedText) : (m_look.CountColors ? color : m_look.Forward));
    painter->drawText(QRect(x, rect.top(), countWidth - 8, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                      CountText(count, locale));
    x += countWidth;
  }
  painter->setPen(selected ? palette.color(QPalette::HighlightedText) : (m_look.CountColors ? palette.color(QPalette::Text) : m_look.Forward));
  // The caption gets what is left after the margin, 8 pixels and the four count columns, and is
  // shortened in the middle to fit.
  const QRect label(rect.left() + kMargin + 4, rect.top(), rect.width() - kMargin - 8 - 4 * countWidth, rect.height());
  painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter, ShortenMiddle(g.Caption, metrics, label.width()));
}

void TPreviewDelegate::PaintFile(QPainter *painter, const QRect &rect, const cCandidate &c, bool selected,
                                 const QPalette &palette) const {
  // The one colour for the whole row: the highlighted text colour when selected, else the colour
  // of the candidate's category.
  const QColor color = selected ? palette.color(QPalette::HighlightedText) : m_look.TextColor(c.action());
  // Marks in the left margin: double modification and size difference on the right, different
  // properties and path too long on the left; upper and lower quarters.
  const int half = kMargin / 2, top = rect.top() + 2, mid = rect.top() + rect.height() / 2;
  // Each mark is a block half-4 pixels wide, 2 pixels in from its quarter of the margin. It is
  // half the row height less 4 tall, but at least 4. With kMargin 20 the blocks are 6 pixels wide,
  // at offsets 2 and 12.
  auto mark = [&](bool on, int x, int y, QColor fill) {
    if (on) painter->fillRect(QRect(rect.left() + x + 2, y, half - 4, std::max(4, rect.height() / 2 - 4)), fill);
  };
  mark(c.Flags & kDoubleModification, half, top, QColor(0xE0, 0x30, 0x30));
  mark(c.Flags & kSizeDifference, half, mid, QColor(0xE0, 0x90, 0x00));
  mark(c.Flags & kPropertiesDiffer, 0, top, QColor(0x30, 0x70, 0xE0));
  mark(c.Flags & kPathTooLong, 0, mid, QColor(0x80, 0x00, 0x80));

  const int arrowWidth = 28;
  // The two sides share what is left after the margin and the 28-pixel arrow column. For a
  // 400-pixel row at x 0, each side is 176 wide: the left side runs 20..195, the arrow 196..223
  // and the right side 224..399.
  const int sideWidth = (rect.width() - kMargin - arrowWidth) / 2;
  const QRect left(rect.left() + kMargin, rect.top(), sideWidth, rect.height());
  const QRect arrow(left.right() + 1, rect.top(), arrowWidth, rect.height());
  const QRect right(arrow.right() + 1, rect.top(), rect.right() - arrow.right(), rect.height());
  PaintSide(painter, left, c, true, color);
  PaintSide(painter, right, c, false, color);
  // The category arrow.
  painter->setPen(QPen(color, 2));
  const int y = arrow.center().y(), x1 = arrow.left() + 6, x2 = arrow.right() - 6;
  // Forward points right and Backward points left, Delete is an X, and every other category, Skip
  // among them, gets two parallel lines.
  switch (c.action()) {
    case kForward:
      painter->drawLine(x1, y, x2, y);
      painter->drawLine(x2, y, x2 - 5, y - 4);
      painter->drawLine(x2, y, x2 - 5, y + 4);
      break;
    case kBackward:
      painter->drawLine(x1, y, x2, y);
      painter->drawLine(x1, y, x1 + 5, y - 4);
      painter->drawLine(x1, y, x1 + 5, y + 4);
      break;
    case kDelete:
      painter->drawLine(arrow.center().x() - 5, y - 5, arrow.center().x() + 5, y + 5);
      painter->drawLine(arrow.center().x() - 5, y + 5, arrow.center().x() + 5, y - 5);
      break;
    default:
      painter->drawLine(x1, y - 3, x2, y - 3);
      painter->drawLine(x1, y + 3, x2, y + 3);
      break;
  }
}

void TPreviewDelegate::PaintSide(QPainter *painter, const QRect &rect, const cCandidate &c, bool source,
                                 const QColor &color) const {
  const cRun &run = m_model.Run();
  const cFileInfo &info = source ? c.SrcInfo : c.DestInfo;
  const bool exists = info.exists();
  // A side without its file is left blank unless ForcePaths is on; then only its directory is
  // drawn, with no name and no data.
  if (!exists && !m_look.ForcePaths) return;
  const QLocale &locale = run.P.Locale;
  const QFontMetrics plain(m_look.Font), bold(m_bold);
  const QString dir = SideDirectory(run.P, c, source ? ePreviewSide::Source : ePreviewSide::Destination);
  const QString name = exists ? c.fileName() : QString();
  const QString size = exists ? PreviewSize(info.Size, locale) : QString();
  const int sizeWidth = plain.horizontalAdvance(QStringLiteral("000,000,000,000"));
  // The data block holds the size (as wide as "000,000,000,000"), the date and the time, with 12
  // pixels between columns and 24 in all. It is zero for a missing file.
  const int dataWidth = exists ? sizeWidth + m_dateWidth + m_timeWidth + 24 : 0;
  const bool oneLine = run.P.RunOneLine;
  const int line = LineHeight();
  const int pad = 4;
  // On one line the name area gives up the data block plus an 8-pixel gap, and both are centred
  // vertically. On two lines the data goes on a second line of the full width, 4 pixels below the
  // first.
  QRect nameLine(rect.left() + pad, rect.top() + 2, rect.width() - 2 * pad - (oneLine ? dataWidth + 8 : 0), line);
  QRect dataLine = oneLine ? QRect(nameLine.right() + 8, rect.top() + 2, dataWidth, line)
                           : QRect(rect.left() + pad, rect.top() + 4 + line, rect.width() - 2 * pad, line);
  if (oneLine) nameLine.moveTop(rect.top() + (rect.height() - line) / 2), dataLine.moveTop(nameLine.top());
  painter->setPen(color);
  // Directory in regular type, then name in bold; the directory is shortened first.
  QString shownName = name;
  int nameWidth = bold.horizontalAdvance(shownName);
  // The bold name is shortened only when it alone is wider than the line; the directory then gets
  // whatever width the name leaves.
  if (nameWidth > nameLine.width()) {
    shownName = ShortenMiddle(name, bold, nameLine.width());
    nameWidth = bold.horizontalAdvance(shownName);
  }
  const QString shownDir = ShortenMiddle(dir, plain, std::max(0, nameLine.width() - nameWidth));
  painter->setFont(m_look.Font);
  painter->drawText(nameLine, Qt::AlignLeft | Qt::AlignVCenter, shownDir);
  painter->setFont(m_bold);
  // The name starts exactly where the drawn directory text ends, measured in the regular font.
  painter->drawText(nameLine.adjusted(plain.horizontalAdvance(shownDir), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                    shownName);
  if (!exists) return;
  painter->setFont(m_look.Font);
  // Size, date and time are each right-aligned in their own cell, with 12-pixel gaps, so the
  // columns line up from row to row.
  QRect cell(dataLine.left(), dataLine.top(), sizeWidth, line);
  painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter, size);
  cell = QRect(cell.right() + 12, dataLine.top(), m_dateWidth, line);
  painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter, PreviewDate(info, locale));
  cell = QRect(cell.right() + 12, dataLine.top(), m_timeWidth, line);
  painter->drawText(cell, Qt::AlignRight | Qt::AlignVCenter, PreviewTime(info, locale));
}

}  // namespace pelmar
