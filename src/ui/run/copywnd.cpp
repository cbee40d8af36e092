/*
 * Draws the two non-modal run windows and the progress bar the copy window uses. TCopyWnd shows
 * the file pair being copied or compared and a gradient bar of the bytes done. A one-second timer
 * refreshes its rate, elapsed and remaining times from a cProgressClock that ReportBytes feeds.
 * Its labels are created by object name and later looked up by that name. TInfoWnd shows a phase
 * text, an optional detail line and a progress bar. Closing either window, Esc or Interruption on
 * the copy window, and Cancel on the info window each disable the button and call the Interrupted
 * or Cancelled callback instead of closing.
 */
#include "ui/run/copywnd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "settings/parameters.h"
#include "ui/run/copywndrules.h"
#include "ui/shell/fittolabel.h"

namespace pelmar {

namespace {

QString Caption(const QString &profileName) {
  return QFileInfo(profileName).fileName() + QStringLiteral(" - Quindrel Pelmar 6");
}

}  // namespace

void RestoreRunWindowPosition(QWidget &window, const cWindowPos &pos) {
  // All four coordinates zero means no position was stored, and the window keeps the place it
  // gets; only left and top are applied, the size is left as it is.
  if (pos.Left == 0 && pos.Top == 0 && pos.Right == 0 && pos.Bottom == 0) return;
  window.move(pos.Left, pos.Top);
}

void StoreRunWindowPosition(const QWidget &window, cWindowPos &pos) {
  const QRect frame = window.geometry();
  // The coordinates are clamped to the 16-bit range, so 40000 becomes 32767 instead of wrapping.
  const auto clamp16 = [](int value) { return std::int16_t(std::clamp(value, -32768, 32767)); };
  pos.Left = clamp16(window.pos().x());
  pos.Top = clamp16(window.pos().y());
  // Right and Bottom add the geometry's width and height to the position; for example, x 100 and
  // width 480 give Right 580.
  pos.Right = clamp16(window.pos().x() + frame.width());
  pos.Bottom = clamp16(window.pos().y() + frame.height());
}

// ----- the bar -----

cCopyBar::cCopyBar(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CopyBar"));
  setFixedHeight(18);
  setMinimumWidth(100);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void cCopyBar::SetCompareMode(bool compareMode) {
  m_compareMode = compareMode;
  // The colours depend on the mode, so the gradient is painted anew.
  PaintPicture();
  update();
}

void cCopyBar::SetFill(int columns) {
  // The fill counts pixel columns of the inner width; with an inner width of 200, 250 becomes 200
  // and -3 becomes 0. An unchanged value skips the repaint.
  columns = std::clamp(columns, 0, InnerWidth());
  if (columns == m_fill) return;
  m_fill = columns;
  update();
}

void cCopyBar::resizeEvent(QResizeEvent *) { PaintPicture(); }

// The gradient is painted once per size; progress only widens the part of it that is shown.
void cCopyBar::PaintPicture() {
  const int w = InnerWidth();
  // The picture leaves one bevel pixel above and below; the minimum of 1 keeps the pixmap
  // non-empty when the bar is tiny.
  const int h = std::max(1, height() - 2);
  m_picture = QPixmap(std::max(1, w), h);
  QPainter painter(&m_picture);
  for (int column = 0; column < w; ++column) {
    // Each column gets its own colour from CopyWndBarColor, so the picture is a gradient along the
    // width.
    painter.setPen(CopyWndBarColor(column, w, m_compareMode));
    painter.drawLine(column, 0, column, h - 1);
  }
}

void cCopyBar::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // The frame is one pixel smaller so its right and bottom lines fall inside the widget.
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(rect(), QColor(0x40, 0x40, 0x40));
  // The lowered bevel: dark top and left edges, light bottom and right edges.
  painter.setPen(QColor(0x20, 0x20, 0x20));
  painter.drawLine(frame.topLeft(), frame.topRight());
  painter.drawLine(frame.topLeft(), frame.bottomLeft());
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawLine(frame.bottomLeft(), frame.bottomRight());
  painter.drawLine(frame.topRight(), frame.bottomRight());
  // Only the first m_fill columns of the picture are drawn, inside the bevel; with no fill only
  // the dark background shows.
  if (m_fill > 0) painter.drawPixmap(QPoint(1, 1), m_picture, QRect(0, 0, m_fill, m_picture.height()));
}

// ----- the progress window -----

TCopyWnd::TCopyWnd(const QString &profileName, bool compareMode, QWidget *parent, std::function<std::int64_t()> nowMs)
    : QDialog(parent), m_compareMode(compareMode), m_clock(std::move(nowMs)) {
  setObjectName(QStringLiteral("CopyWnd"));
  setWindowTitle(Caption(profileName));
  // Non-modal, so the run goes on while the window is shown.
  setModal(false);
  const cCopyWndModeTexts texts = CopyWndModeTexts(compareMode);

  auto *layout = new QVBoxLayout(this);
  QLabel *copying = NewLabel("CopyingLbl", texts.Copying);
  QFont bold = copying->font();
  bold.setBold(true);
  copying->setFont(bold);
  layout->addWidget(copying);
  // Builds one side: the directory on its own line, then the file name with size, date and time
  // beside it. The name labels ignore their width hint, so long names do not widen the window;
  // FitNames shortens them instead.
  const auto side = [&](const char *dir, const char *file, const char *size, const char *date, const char *time) {
    QLabel *dirLabel = NewLabel(dir);
    dirLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(dirLabel);
    auto *row = new QHBoxLayout;
    QLabel *fileLabel = NewLabel(file);
    fileLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(fileLabel, 1);
    for (const char *name : {size, date, time}) {
      QLabel *label = NewLabel(name);
      label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      // Each figure is at least two thirds as wide as "000,000,000,000".
      label->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000,000,000,000")) * 2 / 3);
      row->addWidget(label);
    }
    layout->addLayout(row);
  };
  side("FromDirLbl", "FromFileLbl", "FromSizeLbl", "FromDateLbl", "FromTimeLbl");
  layout->addWidget(NewLabel("ToLbl", texts.To));
  side("ToDirLbl", "ToFileLbl", "ToSizeLbl", "ToDateLbl", "ToTimeLbl");

  m_bar = new cCopyBar(this);
  m_bar->SetCompareMode(compareMode);
  layout->addSpacing(4);
  layout->addWidget(m_bar);
  layout->addSpacing(4);

  auto *figures = new QGridLayout;
  const auto figure = [&](int column, const char *name1, const QString &text, const char *name2) {
    figures->addWidget(NewLabel(name1, text), 0, column * 2);
    QLabel *value = NewLabel(name2);
    // The value labels are wide enough for a rate such as "00,000.0 kB/sec", so the row keeps its
    // layout as the figures change.
    value->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00,000.0 kB/sec")));
    figures->addWidget(value, 0, column * 2 + 1);
  };
  figure(0, "Rate1Lbl", texts.Rate, "Rate2Lbl");
  figure(1, "Elapsed1Lbl", QStringLiteral("Time elapsed:"), "Elapsed2Lbl");
  figure(2, "Left1Lbl", QStringLiteral("Time remaining:"), "Left2Lbl");
  layout->addLayout(figures);

  QLabel *red = NewLabel("RedLbl");
  QFont redFont = red->font();
  redFont.setBold(true);
  red->setFont(redFont);
  QPalette palette = red->palette();
  palette.setColor(QPalette::WindowText, Qt::red);
  red->setPalette(palette);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(red, 1);
  m_interrupt = new QPushButton(QStringLiteral("Interruption"), this);
  m_interrupt->setObjectName(QStringLiteral("InterruptBtn"));
  // The button is the default and takes focus in ShowPair, so Enter interrupts as well.
  m_interrupt->setDefault(true);
  m_interrupt->setAutoDefault(true);
  connect(m_interrupt, &QPushButton::clicked, this, [this] { Interrupt(); });
  bottom->addWidget(m_interrupt);
  layout->addLayout(bottom);

  // The window is at least 480 pixels wide.
  resize(std::max(sizeHint().width(), 480), sizeHint().height());
  m_timer = new QTimer(this);
  m_timer->setInterval(1000);
  connect(m_timer, &QTimer::timeout, this, [this] { ClockTick(); });
  // The clock starts with the window, so elapsed time counts from its creation; the timer then
  // updates the figures once a second.
  m_clock.Start();
  m_timer->start();
}

QLabel *TCopyWnd::NewLabel(const char *name, const QString &text) {
  auto *label = new QLabel(text, this);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);  // names from the disks are shown as they are, never as markup
  return label;
}

// Finds a label by the object name NewLabel gave it in the constructor.
QLabel *TCopyWnd::Label(const char *name) const { return findChild<QLabel *>(QString::fromLatin1(name)); }

void TCopyWnd::ShowPair(const cFilePairView &pair) {
  m_pair = pair;
  m_clock.Report(0, 0);
  Label("FromSizeLbl")->setText(pair.givingSize);
  Label("FromDateLbl")->setText(pair.givingDate);
  Label("FromTimeLbl")->setText(pair.givingTime);
  Label("ToSizeLbl")->setText(pair.takingSize);
  Label("ToDateLbl")->setText(pair.takingDate);
  Label("ToTimeLbl")->setText(pair.takingTime);
  FitNames();
  // The button is enabled again for each pair, because Interrupt disables it.
  m_interrupt->setEnabled(true);
  m_interrupt->setFocus();
}

// The names are shortened in their middle to the width the labels have now.
void TCopyWnd::FitNames() {
  Label("FromDirLbl")->setText(FitToLabel(*Label("FromDirLbl"), m_pair.givingDirectory));
  Label("FromFileLbl")->setText(FitToLabel(*Label("FromFileLbl"), m_pair.givingName));
  Label("ToDirLbl")->setText(FitToLabel(*Label("ToDirLbl"), m_pair.takingDirectory));
  // The taking side shows the giving name: a backward copy keeps the name it copies.
  Label("ToFileLbl")->setText(FitToLabel(*Label("ToFileLbl"), m_pair.givingName));
}

void TCopyWnd::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  // The base class runs first, so the labels already have their new widths when the names are
  // fitted.
  FitNames();
}

void TCopyWnd::ReportBytes(std::int64_t processed, std::int64_t toProcess) {
  // A retried pair starts again from the bytes before it: nothing new was moved.
  m_clock.Report(std::max<std::int64_t>(0, processed - m_processed), 0);
  m_processed = processed;
  m_toProcess = toProcess;
  // A negative result from CopyWndBarFill leaves the bar as it is.
  const int fill = CopyWndBarFill(m_bar->InnerWidth(), processed, 0, toProcess);
  if (fill >= 0) m_bar->SetFill(fill);
}

void TCopyWnd::SetRedText(const QString &text) { Label("RedLbl")->setText(text); }

void TCopyWnd::ClockTick() {
  if (m_clock.Paused()) {
    m_clock.Tick();  // only moves the last tick on
    return;
  }
  m_clock.Tick();
  Label("Elapsed2Lbl")->setText(m_clock.ElapsedText());
  // Rate and remaining time keep their texts until kRateAfterMs of running time have passed;
  // before that only the elapsed time changes.
  if (m_clock.ElapsedMs() < cProgressClock::kRateAfterMs) return;
  Label("Rate2Lbl")->setText(m_clock.RateText(QLocale()));
  // The remaining time uses the byte figures ReportBytes last kept.
  Label("Left2Lbl")->setText(m_clock.RemainingText(m_toProcess, m_processed));
}

// The rate as ClockTick last wrote it.
QString TCopyWnd::RateText() const { return Label("Rate2Lbl")->text(); }

void TCopyWnd::Interrupt() {
  // The button is disabled and pending events are processed, so it shows as disabled before the
  // optional callback runs.
  m_interrupt->setEnabled(false);
  QApplication::processEvents();
  if (Interrupted) Interrupted();
}

void TCopyWnd::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) {  // also while the button is disabled
    Interrupt();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TCopyWnd::closeEvent(QCloseEvent *event) {
  event->ignore();  // the window stays until the phase ends
  // Closing the window counts as an interruption.
  Interrupt();
}

// ----- the information window -----

TInfoWnd::TInfoWnd(const QString &profileName, bool showExtra, QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("InfoWnd"));
  setWindowTitle(Caption(profileName));
  setModal(false);
  auto *layout = new QVBoxLayout(this);
  m_text = new QLabel(this);
  m_text->setObjectName(QStringLiteral("TextLbl"));
  m_text->setTextFormat(Qt::PlainText);  // the phase may name a recipient, the detail a file
  QFont bold = m_text->font();
  bold.setBold(true);
  m_text->setFont(bold);
  layout->addWidget(m_text);
  m_extra = new QLabel(this);
  m_extra->setObjectName(QStringLiteral("ExtraLbl"));
  m_extra->setTextFormat(Qt::PlainText);
  // The detail line ignores its width hint, so a long text does not widen the fixed-width window;
  // SetExtra shortens it to fit.
  m_extra->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  m_extra->setVisible(showExtra);
  // Without showExtra the detail label is hidden and never added to the layout.
  if (showExtra) layout->addWidget(m_extra);
  m_gauge = new QProgressBar(this);
  m_gauge->setObjectName(QStringLiteral("ProgressGge"));
  m_gauge->setTextVisible(false);
  layout->addWidget(m_gauge);
  m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
  m_cancel->setObjectName(QStringLiteral("CancelBtn"));
  connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel(); });
  auto *row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(m_cancel);
  row->addStretch(1);
  layout->addLayout(row);
  // The width is fixed at the larger of the size hint and 400, so changing texts do not resize the
  // window.
  setFixedWidth(std::max(sizeHint().width(), 400));
}

void TInfoWnd::SetPhase(const QString &text, bool progressBar) {
  m_text->setText(text);
  m_gauge->setVisible(progressBar);
  // Each phase starts the bar again at 0 of 100 and clears the detail line.
  m_gauge->setRange(0, 100);
  m_gauge->setValue(0);
  SetExtra(QString());
  m_cancel->setEnabled(true);
}

void TInfoWnd::SetProgress(std::int64_t position, std::int64_t maximum) {
  // The bar counts in thousandths so that 64-bit figures fit its int range.
  m_gauge->setRange(0, 1000);
  // Example: position 3 GB of a 12 GB maximum gives 250; a maximum of 0 or less shows 0, and a
  // position past the maximum stays at 1000.
  m_gauge->setValue(maximum > 0 ? int(std::clamp<double>(double(position) * 1000.0 / double(maximum), 0, 1000)) : 0);
}

void TInfoWnd::SetExtra(const QString &text) {
  // The full text is kept in m_extraText; the label gets the shortened form.
  m_extraText = text;
  if (m_extra->isVisible() || !m_extra->isHidden()) m_extra->setText(FitToLabel(*m_extra, text));
}

void TInfoWnd::Cancel() {
  // As in TCopyWnd::Interrupt, the button is disabled and shown before the optional callback runs.
  m_cancel->setEnabled(false);
  QApplication::processEvents();
  if (Cancelled) Cancelled();
}

void TInfoWnd::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_Escape) return;  // Esc does not close it; Cancel is the way out
  QDialog::keyPressEvent(event);
}

void TInfoWnd::closeEvent(QCloseEvent *event) {
  // Closing is ignored and handled as a click on Cancel.
  event->ignore();
  Cancel();
}

}  // namespace pelmar
