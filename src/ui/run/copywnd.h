// TCopyWnd: the progress window of a copying or comparing phase, and TInfoWnd: the information
// window of the other phases. Both are non-modal and live on the window thread with the run,
// which lets pending events run between its blocks; their buttons only set flags (through the
// callbacks) that the run reads there.
//
// TCopyWnd names the pair in work (directories and names shortened in their middle to the
// label's width), fills its bar over the bytes of the whole phase, and once a second shows the
// elapsed time, the rate and the remaining time by cProgressClock. Its Interruption button, Esc
// and the close box all disable the button and call Interrupted; the window stays open.
// TInfoWnd shows a bold phase line, an optional detail line and a bar; Cancel and the close box
// disable Cancel and call Cancelled.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <cstdint>
#include <functional>

#include "engine/run/runui.h"
#include "platform/progressclock.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace pelmar {

struct cWindowPos;

// A run window's remembered place: restored at creation (a record of zeros leaves the place to
// the window system) and stored when the window is released. The size is the window's own.
void RestoreRunWindowPosition(QWidget &window, const cWindowPos &pos);
void StoreRunWindowPosition(const QWidget &window, cWindowPos &pos);

// The bar of the progress window: a dark grey lowered frame with a pre-painted gradient that is
// revealed from the left.
class cCopyBar final : public QWidget {
 public:
  explicit cCopyBar(QWidget *parent);
  void SetCompareMode(bool compareMode);
  void SetFill(int columns);  // cut to the inner width
  int InnerWidth() const { return std::max(0, width() - 2); }
  int Fill() const { return m_fill; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void PaintPicture();
  bool m_compareMode = false;
  int m_fill = 0;
  QPixmap m_picture;
};

class TCopyWnd final : public QDialog {
 public:
  // `caption` is the file name of the profile being run; `nowMs` the clock (tests).
  TCopyWnd(const QString &profileName, bool compareMode, QWidget *parent = nullptr,
           std::function<std::int64_t()> nowMs = {});

  std::function<void()> Interrupted;

  // Before each pair: the button is enabled and focused again and the ten labels filled.
  void ShowPair(const cFilePairView &pair);
  // After every block: `processed` bytes of the phase (the current pair's included) of `toProcess`.
  void ReportBytes(std::int64_t processed, std::int64_t toProcess);
  // While set the clock does not count (the run waits for an answer).
  void SetQuestionMark(bool on) { m_clock.SetPaused(on); }
  void SetRedText(const QString &text);
  // The clock's second: elapsed, rate and remaining time.
  void ClockTick();
  // The rate label's text ("" before the first 10 seconds).
  QString RateText() const;
  QLabel *Label(const char *name) const;
  cCopyBar *Bar() const { return m_bar; }
  QPushButton *InterruptButton() const { return m_interrupt; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void Interrupt();
  void FitNames();
  QLabel *NewLabel(const char *name, const QString &text = {});

  bool m_compareMode;
  cProgressClock m_clock;
  std::int64_t m_processed = 0;
  std::int64_t m_toProcess = 0;
  cFilePairView m_pair;
  cCopyBar *m_bar = nullptr;
  QPushButton *m_interrupt = nullptr;
  QTimer *m_timer = nullptr;
};

class TInfoWnd final : public QDialog {
 public:
  TInfoWnd(const QString &profileName, bool showExtra, QWidget *parent = nullptr);

  std::function<void()> Cancelled;

  // A new phase: the bold line, with or without a bar; the detail line is cleared.
  void SetPhase(const QString &text, bool progressBar);
  void SetProgress(std::int64_t position, std::int64_t maximum);
  void SetExtra(const QString &text);
  QLabel *TextLabel() const { return m_text; }
  QLabel *ExtraLabel() const { return m_extra; }
  QProgressBar *Gauge() const { return m_gauge; }
  QPushButton *CancelButton() const { return m_cancel; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  void Cancel();
  QLabel *m_text = nullptr;
  QLabel *m_extra = nullptr;
  QProgressBar *m_gauge = nullptr;
  QPushButton *m_cancel = nullptr;
  QString m_extraText;
};

}  // namespace pelmar
