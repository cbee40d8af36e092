// The scheduler dialog (TSchedulerDlg): edits a copy of the open file's timetable in a list of
// entries and on two clock faces; OK hands the entries back in their displayed order. The rules
// are cSchedulerEntries'; these widgets only draw them and pass clicks on.
#pragma once

#include <QDialog>
#include <QWidget>
#include <functional>

#include "ui/shell/schedulerentries.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QSpinBox;
class QTimeEdit;

namespace pelmar {

// The owner-drawn entry list: a tick-mark column, seven day columns, and the time.
class cScheduleListView final : public QWidget {
  Q_OBJECT
 public:
  explicit cScheduleListView(cSchedulerEntries &entries, QWidget *parent = nullptr);
  QSize sizeHint() const override;
  static constexpr int kRowHeight = 22;
  static constexpr int kTickWidth = 22;
  static constexpr int kDayWidth = 30;
  // The column at x: 0 the tick mark, 1..7 Monday..Sunday, 8 the time.
  static int ColumnAt(int x);

 Q_SIGNALS:
  void Changed();

 protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *event) override;

 private:
  cSchedulerEntries &m_entries;
};

// One clock face: the upper shows 0:00-11:59, the lower 12:00-23:59.
class cScheduleClockFace final : public QWidget {
  Q_OBJECT
 public:
  cScheduleClockFace(cSchedulerEntries &entries, bool lower, QWidget *parent = nullptr);
  QSize sizeHint() const override { return {150, 150}; }

 Q_SIGNALS:
  void Changed();

 protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  QPointF Centre() const;
  double Radius() const;
  cSchedulerEntries &m_entries;
  bool m_lower;
  int m_dragging = -1;
  QPointF m_pointer;
};

// "Fill ..." (TFillDlg).
class cFillDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit cFillDialog(QWidget *parent = nullptr);
  cFillRequest Request() const;

 private:
  QSpinBox *m_every;
  QComboBox *m_unit;
  QTimeEdit *m_from;
  QTimeEdit *m_to;
  QCheckBox *m_days[7];
};

class cSchedulerDialog final : public QDialog {
  Q_OBJECT
 public:
  // `appTitle`: the application's title for the caption.
  cSchedulerDialog(const QList<std::int32_t> &schedule, const QString &appTitle, QWidget *parent = nullptr);
  // The entries to write back on OK.
  QList<std::int32_t> Result() const { return m_entries.Result(); }
  cSchedulerEntries &Entries() { return m_entries; }
  // Called with the help keyword ("Scheduler") by Help and F1; nothing when empty.
  std::function<void(const QString &)> OnHelp;
  // Lets a test answer the fill dialog; by default it is shown modally.
  std::function<bool(cFillRequest &)> AskFill;

  void SelectRow(int index);
  void Plus();
  void Minus();
  void FillFromDialog();

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void Refresh();
  cSchedulerEntries m_entries;
  cScheduleListView *m_list;
  cScheduleClockFace *m_upper;
  cScheduleClockFace *m_lower;
  QPushButton *m_minus;
};

}  // namespace pelmar
