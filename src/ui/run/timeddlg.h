// The two timed error dialogs: a failure reported without a question that closes itself after a
// countdown. TTimedDlg shows what failed, the file and the failure, with 30 seconds counted down
// as a number; TTimed2Dlg shows "Error in main block:" and the failure, with 600 seconds shown
// as "nn:ss". Only "Cancel" (focused) closes them early; they have no close box.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QTimer;

namespace pelmar {

// The countdown text: the seconds as a number, or as minutes and seconds "nn:ss".
QString CountdownText(int seconds, bool minutes);

class TTimedDlg : public QDialog {
  Q_OBJECT
 public:
  // The reading and writing failures (30 s). An empty caption becomes "Pelmar 6".
  TTimedDlg(const QString &caption, const QString &what, const QString &file, const QString &failure,
            QWidget *parent = nullptr);
  // The failure that escaped the start-up or shut-down sequence (600 s, "nn:ss").
  static TTimedDlg *MainBlock(const QString &failure, QWidget *parent = nullptr);

  int Remaining() const { return m_remaining; }
  // One tick of the 1,000 ms timer (public so tests need not wait).
  void Tick();

 private:
  TTimedDlg(int seconds, bool minutes, QWidget *parent);
  void Build(const QString &caption, const QStringList &lines, const QString &fileLine);
  QLabel *m_countLbl = nullptr;
  QTimer *m_timer = nullptr;
  int m_remaining;
  bool m_minutes;
};

}  // namespace pelmar
