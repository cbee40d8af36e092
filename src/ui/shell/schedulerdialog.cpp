/*
 * Builds the scheduler dialog's widgets around one cSchedulerEntries owned by cSchedulerDialog.
 * The entry list and both clock faces hold references to it, turn presses and drags into its
 * calls, and emit Changed. The dialog connects every Changed to Refresh, which sets Minus from the
 * selection and repaints all three views, so each view reads the shared entries again when it
 * paints. The buttons and the Insert, Delete and F1 keys go through the same Plus, Minus and help
 * paths. Fill asks through AskFill or a modal cFillDialog, then passes the request as minutes of
 * the day to Fill.
 */
#include "ui/shell/schedulerdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QtMath>

#include "settings/scheduleword.h"

namespace pelmar {
namespace {

// Short weekday names, Monday first, in the program's locale.
QString ShortDay(int dayOfWeek) { return QLocale().dayName(dayOfWeek, QLocale::ShortFormat); }

// The locale's short time format without seconds (entries are whole minutes).
QString MinuteFormat() {
  QString format = QLocale().timeFormat(QLocale::ShortFormat);
  // Removes the seconds field together with one separator before it, so "HH:mm:ss" becomes "HH:mm"
  // and "h:mm:ss AP" becomes "h:mm AP".
  format.remove(QRegularExpression(QStringLiteral("[:.]?s+")));
  return format;
}

}  // namespace

// ----- entry list -----

cScheduleListView::cScheduleListView(cSchedulerEntries &entries, QWidget *parent)
    : QWidget(parent), m_entries(entries) {
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

QSize cScheduleListView::sizeHint() const {
  // Width is the tick column, seven day columns and 90 for the time (22 + 210 + 90 = 322). Height
  // is never less than six rows: 3 entries give 6 * 22 + 2 = 134, and 10 entries give 222.
  return {kTickWidth + 7 * kDayWidth + 90, std::max(6, m_entries.Count()) * kRowHeight + 2};
}

int cScheduleListView::ColumnAt(int x) {
  // Any x left of the day columns, including negative x, counts as the tick column.
  if (x < kTickWidth) return 0;
  // Worked example: x = 52 gives 30 / 30 + 1 = 2 (Tuesday). x = 231 gives 7. x = 232 gives 8, and
  // everything further right is the time column.
  const int day = (x - kTickWidth) / kDayWidth + 1;
  return day <= 7 ? day : 8;
}

void cScheduleListView::paintEvent(QPaintEvent *) {
  // Rows are laid from y = 0 with no scroll offset; the surrounding scroll area moves the whole
  // widget.
  QPainter painter(this);
  QFont timeFont(QStringLiteral("Courier New"), 10);
  timeFont.setBold(true);
  const QPalette pal = palette();
  for (int row = 0; row < m_entries.Count(); ++row) {
    const std::int32_t word = m_entries.Entries()[row];
    const int y = row * kRowHeight;
    const bool selected = m_entries.Selected().contains(row);
    // The highlight is filled first, so the boxes drawn over it keep the Base colour and the
    // highlight shows only in the gaps between them.
    if (selected) painter.fillRect(0, y, width(), kRowHeight, pal.color(QPalette::Highlight));
    // Tick mark.
    const QRect tick(4, y + 4, kTickWidth - 8, kRowHeight - 8);
    painter.setPen(pal.color(QPalette::Text));
    painter.fillRect(tick, pal.color(QPalette::Base));
    painter.drawRect(tick);
    if (ScheduleOn(word)) {
      QPen pen(pal.color(QPalette::Text), 2);
      painter.setPen(pen);
      // The check mark is two 2-pixel strokes, down to the middle of the bottom edge and then up
      // to the top right.
      painter.drawLine(tick.left() + 2, tick.center().y(), tick.center().x() - 1, tick.bottom() - 2);
      painter.drawLine(tick.center().x() - 1, tick.bottom() - 2, tick.right() - 2, tick.top() + 2);
    }
    // Day boxes: the short name in the ticked ones.
    QFont dayFont = font();
    // The day font is 85% of the widget font. It is rebuilt on each row because the time font
    // replaces it further down.
    dayFont.setPointSizeF(dayFont.pointSizeF() * 0.85);
    painter.setFont(dayFont);
    for (int day = 1; day <= 7; ++day) {
      const QRect box(kTickWidth + (day - 1) * kDayWidth + 1, y + 2, kDayWidth - 2, kRowHeight - 4);
      painter.fillRect(box, pal.color(QPalette::Base));
      painter.setPen(pal.color(QPalette::Mid));
      painter.drawRect(box);
      // Only days whose bit is set in the word get their name; unticked days stay as empty boxes.
      if (std::uint32_t(word) & ScheduleDayBit(day)) {
        painter.setPen(pal.color(QPalette::Text));
        painter.drawText(box, Qt::AlignCenter, ShortDay(day));
      }
    }
    // The time, white bold on black.
    const QRect time(kTickWidth + 7 * kDayWidth + 4, y + 2, width() - (kTickWidth + 7 * kDayWidth + 6), kRowHeight - 4);
    painter.fillRect(time, Qt::black);
    painter.setPen(Qt::white);
    painter.setFont(timeFont);
    const int minute = ScheduleMinute(word);
    // The minute of the day is split into hours and minutes for QTime. MinuteFormat keeps the text
    // at whole minutes.
    painter.drawText(time, Qt::AlignCenter, QLocale().toString(QTime(minute / 60, minute % 60), MinuteFormat()));
    painter.setFont(font());
  }
}

void cScheduleListView::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  // A press below the last row selects nothing and emits nothing.
  const int row = int(event->position().y()) / kRowHeight;
  if (row >= m_entries.Count()) return;
  const int column = ColumnAt(int(event->position().x()));
  // A press in the time column (8) only changes the selection.
  if (column == 0) m_entries.ToggleOn(row);
  else if (column <= 7) m_entries.ToggleDay(row, column);
  // With Ctrl held the row is added to the selection; otherwise it replaces the selection. Changed
  // is emitted even if only the selection moved.
  m_entries.Select(row, event->modifiers() & Qt::ControlModifier);
  Q_EMIT Changed();
}

// ----- clock faces -----

cScheduleClockFace::cScheduleClockFace(cSchedulerEntries &entries, bool lower, QWidget *parent)
    : QWidget(parent), m_entries(entries), m_lower(lower) {
  setMinimumSize(120, 120);
}

QPointF cScheduleClockFace::Centre() const { return QPointF(rect().center()); }
// The radius leaves a 4-pixel margin inside the smaller side; a 150 x 150 face gets a radius of
// 71.
double cScheduleClockFace::Radius() const { return std::min(width(), height()) / 2.0 - 4; }

void cScheduleClockFace::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPalette pal = palette();
  const QPointF centre = Centre();
  const double radius = Radius();
  painter.setPen(QPen(pal.color(QPalette::Text), 1.5));
  painter.setBrush(pal.color(QPalette::Base));
  painter.drawEllipse(centre, radius, radius);
  for (int hour = 0; hour < 12; ++hour) {
    const double a = qDegreesToRadians(hour * 30.0);
    // Using sin and -cos makes 0 degrees point up and angles grow clockwise, because screen y
    // grows downward. HandAngle and MinuteAt use the same convention.
    const QPointF dir(std::sin(a), -std::cos(a));
    // Hour marks start at 0.9 of the radius; those at 0, 3, 6 and 9 o'clock are longer and start
    // at 0.82.
    painter.drawLine(centre + dir * radius * (hour % 3 ? 0.9 : 0.82), centre + dir * radius);
  }
  painter.setPen(pal.color(QPalette::Text));
  painter.drawText(QRectF(centre.x() - 30, centre.y() + radius * 0.35, 60, 16), Qt::AlignCenter,
                   m_lower ? QStringLiteral("12-24") : QStringLiteral("0-12"));
  // Hands: the selected entry's in the active colour, drawn last so that it lies on top.
  const QColor active = pal.color(QPalette::Active, QPalette::Highlight);
  const QColor inactive = pal.color(QPalette::Inactive, QPalette::Mid);
  // Pass 0 draws the unselected hands and pass 1 the selected ones, so selected hands are never
  // covered.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < m_entries.Count(); ++i) {
      const int minute = ScheduleMinute(m_entries.Entries()[i]);
      // Each face draws only the entries in its own half of the day.
      if (cSchedulerEntries::OnLowerClock(minute) != m_lower) continue;
      const bool selected = m_entries.Selected().contains(i);
      if (selected != (pass == 1)) continue;
      const double a = qDegreesToRadians(cSchedulerEntries::HandAngle(minute));
      const QPointF dir(std::sin(a), -std::cos(a));
      // side is perpendicular to the hand. This makes the hand a triangle 8 pixels wide at the
      // centre that tapers to 0.85 of the radius.
      const QPointF side(-dir.y(), dir.x());
      QPainterPath hand;
      hand.moveTo(centre + side * 4);
      hand.lineTo(centre + dir * radius * 0.85);
      hand.lineTo(centre - side * 4);
      hand.closeSubpath();
      painter.setPen(QPen(pal.color(QPalette::Text), 0.5));
      painter.setBrush(selected ? active : inactive);
      painter.drawPath(hand);
    }
  }
  // While a hand is being dragged, a dotted line follows the pointer from the centre.
  if (m_dragging >= 0) {
    painter.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
    painter.drawLine(centre, m_pointer);
  }
}

void cScheduleClockFace::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  const QPointF p = event->position();
  const QPointF d = p - Centre();
  // Presses outside the dial are ignored.
  if (std::hypot(d.x(), d.y()) > Radius()) return;
  // The hand nearest in angle to the pointer, within a few degrees.
  const double pointerAngle = cSchedulerEntries::MinuteAt(Centre(), p, false) / 2.0;
  int best = -1;
  // A hand is picked only if it lies less than 8 degrees from the pointer, which is 16 minutes of
  // clock time.
  double bestDistance = 8;
  for (int i = 0; i < m_entries.Count(); ++i) {
    const int minute = ScheduleMinute(m_entries.Entries()[i]);
    if (cSchedulerEntries::OnLowerClock(minute) != m_lower) continue;
    double distance = std::abs(cSchedulerEntries::HandAngle(minute) - pointerAngle);
    // Distances wrap around 12 o'clock: a hand at 358 degrees and a pointer at 2 degrees give
    // min(356, 4) = 4.
    distance = std::min(distance, 360 - distance);
    if (distance < bestDistance) bestDistance = distance, best = i;
  }
  // A press away from every hand changes neither the selection nor any entry.
  if (best < 0) return;
  m_entries.Select(best);
  m_dragging = best;
  m_pointer = p;
  Q_EMIT Changed();
}

void cScheduleClockFace::mouseMoveEvent(QMouseEvent *event) {
  if (m_dragging < 0) return;
  m_pointer = event->position();
  // The time follows the pointer and stays within this face's half of the day. The list is not
  // re-sorted during the drag, so m_dragging stays the right index.
  m_entries.SetMinute(m_dragging, cSchedulerEntries::MinuteAt(Centre(), m_pointer, m_lower));
  Q_EMIT Changed();
}

void cScheduleClockFace::mouseReleaseEvent(QMouseEvent *event) {
  if (m_dragging < 0 || event->button() != Qt::LeftButton) return;
  // The release position is stored first. Resort then moves the entry to its sorted place and
  // keeps it selected and current, because the press made it current.
  m_entries.SetMinute(m_dragging, cSchedulerEntries::MinuteAt(Centre(), event->position(), m_lower));
  m_dragging = -1;
  m_entries.Resort();
  Q_EMIT Changed();
}

// ----- fill dialog -----

cFillDialog::cFillDialog(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Fill"));
  auto *grid = new QGridLayout;
  m_every = new QSpinBox;
  m_every->setRange(0, 1440);
  m_every->setValue(1);
  m_unit = new QComboBox;
  m_unit->addItems({QStringLiteral("minutes"), QStringLiteral("hours")});
  m_from = new QTimeEdit(QTime(0, 0));
  m_to = new QTimeEdit(QTime(0, 0));
  for (QTimeEdit *edit : {m_from, m_to}) edit->setDisplayFormat(MinuteFormat());
  grid->addWidget(new QLabel(QStringLiteral("Every")), 0, 0);
  grid->addWidget(m_every, 0, 1);
  grid->addWidget(m_unit, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("From")), 1, 0);
  grid->addWidget(m_from, 1, 1, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("To")), 2, 0);
  grid->addWidget(m_to, 2, 1, 1, 2);
  auto *days = new QHBoxLayout;
  for (int d = 1; d <= 7; ++d) {
    m_days[d - 1] = new QCheckBox(ShortDay(d));
    days->addWidget(m_days[d - 1]);
  }
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(days);
  layout->addWidget(buttons);
}

cFillRequest cFillDialog::Request() const {
  cFillRequest r;
  r.Every = m_every->value();
  // Index 1 of the unit box is "hours"; IntervalMinutes multiplies by 60 for it.
  r.Hours = m_unit->currentIndex() == 1;
  r.From = m_from->time();
  r.To = m_to->time();
  for (int d = 1; d <= 7; ++d)
    if (m_days[d - 1]->isChecked()) r.Days |= ScheduleDayBit(d);
  return r;
}

// ----- the dialog -----

cSchedulerDialog::cSchedulerDialog(const QList<std::int32_t> &schedule, const QString &appTitle, QWidget *parent)
    : QDialog(parent), m_entries(schedule) {
  setWindowTitle(QStringLiteral("Scheduler - ") + appTitle);
  auto *instructions = new QLabel(QStringLiteral(
      "Add an entry with the Plus button.\nAdjust the time on the clock faces.\nSelect the days of the week "
      "directly in the list.\nSwitch an entry on or off with the tick mark.\nRemove an entry with the Minus "
      "button."));
  m_list = new cScheduleListView(m_entries);
  auto *scroll = new QScrollArea;
  scroll->setWidget(m_list);
  scroll->setWidgetResizable(true);
  // The scroll area's minimum width is at least the list's full hinted width plus 24 pixels, so
  // all day columns and the time fit.
  scroll->setMinimumWidth(m_list->sizeHint().width() + 24);
  scroll->setMinimumHeight(8 * cScheduleListView::kRowHeight);
  m_upper = new cScheduleClockFace(m_entries, false);
  m_lower = new cScheduleClockFace(m_entries, true);
  auto *plus = new QPushButton(QStringLiteral("+"));
  // The label is the Unicode minus sign rather than a hyphen.
  m_minus = new QPushButton(QStringLiteral("\u2212"));
  auto *fill = new QPushButton(QStringLiteral("Fill ..."));
  auto *ok = new QPushButton(QStringLiteral("OK"));
  auto *cancel = new QPushButton(QStringLiteral("Cancel"));
  auto *help = new QPushButton(QStringLiteral("Help"));
  // As the default button, OK is pressed by Enter.
  ok->setDefault(true);
  for (QPushButton *b : {plus, m_minus}) b->setFixedWidth(40);

  auto *listColumn = new QVBoxLayout;
  listColumn->addWidget(instructions);
  listColumn->addWidget(scroll, 1);
  auto *plusMinus = new QHBoxLayout;
  plusMinus->addWidget(plus);
  plusMinus->addWidget(m_minus);
  plusMinus->addStretch();
  plusMinus->addWidget(fill);
  listColumn->addLayout(plusMinus);
  auto *clocks = new QVBoxLayout;
  clocks->addWidget(m_upper, 1);
  clocks->addWidget(m_lower, 1);
  auto *top = new QHBoxLayout;
  top->addLayout(listColumn, 1);
  top->addLayout(clocks);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  buttons->addWidget(help);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  connect(plus, &QPushButton::clicked, this, &cSchedulerDialog::Plus);
  connect(m_minus, &QPushButton::clicked, this, &cSchedulerDialog::Minus);
  connect(fill, &QPushButton::clicked, this, &cSchedulerDialog::FillFromDialog);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(help, &QPushButton::clicked, this, [this] {
    if (OnHelp) OnHelp(QStringLiteral("Scheduler"));
  });
  // All three views feed Refresh, so a change made in one of them redraws the other two.
  connect(m_list, &cScheduleListView::Changed, this, &cSchedulerDialog::Refresh);
  connect(m_upper, &cScheduleClockFace::Changed, this, &cSchedulerDialog::Refresh);
  connect(m_lower, &cScheduleClockFace::Changed, this, &cSchedulerDialog::Refresh);
  // The constructor selects nothing, so Minus starts disabled.
  Refresh();
}

void cSchedulerDialog::Refresh() {
  m_minus->setEnabled(m_entries.MinusEnabled());
  // Adding or removing entries changes sizeHint's height, and updateGeometry lets the scroll area
  // resize the list to match.
  m_list->updateGeometry();
  m_list->update();
  m_upper->update();
  m_lower->update();
}

void cSchedulerDialog::SelectRow(int index) {
  // An out-of-range index clears the selection.
  m_entries.Select(index);
  Refresh();
}

void cSchedulerDialog::Plus() {
  m_entries.Add();
  Refresh();
}

void cSchedulerDialog::Minus() {
  m_entries.RemoveSelected();
  Refresh();
}

void cSchedulerDialog::FillFromDialog() {
  cFillRequest request;
  bool ok = false;
  if (AskFill) {
    ok = AskFill(request);
  } else {
    cFillDialog dialog(this);
    ok = dialog.exec() == QDialog::Accepted;
    // The request is read even after Cancel, but the check below discards it.
    request = dialog.Request();
  }
  if (!ok) return;
  // ToMinute rounds From and To to the nearest minute of the day.
  m_entries.Fill(request.IntervalMinutes(), cFillRequest::ToMinute(request.From), cFillRequest::ToMinute(request.To),
                 request.Days);
  Refresh();
}

void cSchedulerDialog::keyPressEvent(QKeyEvent *event) {
  // Keys pressed with other modifiers, and all other keys, go to QDialog, which keeps Escape and
  // Enter working.
  if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
    if (event->key() == Qt::Key_Insert) return Plus();
    if (event->key() == Qt::Key_Delete) {
      // Delete with nothing selected is consumed and does nothing.
      if (m_entries.MinusEnabled()) Minus();
      return;
    }
    if (event->key() == Qt::Key_F1) {
      if (OnHelp) OnHelp(QStringLiteral("Scheduler"));
      return;
    }
  }
  QDialog::keyPressEvent(event);
}

}  // namespace pelmar
