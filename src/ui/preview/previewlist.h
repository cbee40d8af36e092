// The list of the preview window: a flat item model over cPreviewModel's rows (each item only
// a row value; every text is read from the run's lists while painting) and the delegate that
// draws folder rows and file rows.
#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

#include "engine/preview/previewmodel.h"

namespace pelmar {

struct cPreviewParameters;

// The colours and font of the rows, from the profile's preview settings (a System switch gives
// the system's colour).
struct cPreviewLook {
  QColor Block1, Block2;
  QColor Forward, Skip, Delete, Backward;
  QFont Font;
  bool ForcePaths = true;
  // Folder rows show their counts in the four fixed colours; off: in the Forward text colour
  // (a printout without colour).
  bool CountColors = true;
  static cPreviewLook FromSettings(const cPreviewParameters &s);
  QColor TextColor(std::uint16_t category) const;
};

// A colour setting with red in the low byte.
QColor ColorFromSetting(std::int32_t value);

class cPreviewListModel final : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit cPreviewListModel(cPreviewModel &model, QObject *parent = nullptr);
  int rowCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  // After the preview model rebuilt or re-sorted its rows.
  void Reset();
  // After categories changed: every row repaints.
  void Repaint();
  cPreviewModel &Model() { return m_model; }

 private:
  cPreviewModel &m_model;
};

class TPreviewDelegate final : public QStyledItemDelegate {
  Q_OBJECT
 public:
  TPreviewDelegate(cPreviewModel &model, const cPreviewLook &look, QObject *parent = nullptr);
  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  // The width of the left margin (cycling clicks, folder images and marks).
  static constexpr int kMargin = 20;
  int LineHeight() const;

 private:
  void PaintFolder(QPainter *painter, const QRect &rect, const cFolder &group, bool selected,
                   const QPalette &palette) const;
  void PaintFile(QPainter *painter, const QRect &rect, const cCandidate &c, bool selected, const QPalette &palette) const;
  void PaintSide(QPainter *painter, const QRect &rect, const cCandidate &c, bool source, const QColor &color) const;

  cPreviewModel &m_model;
  cPreviewLook m_look;
  QFont m_bold;
  int m_dateWidth = 0;
  int m_timeWidth = 0;
};

// A middle-shortened text (" ... " in the middle) that fits `width`.
QString ShortenMiddle(const QString &text, const QFontMetrics &metrics, int width);

}  // namespace pelmar
