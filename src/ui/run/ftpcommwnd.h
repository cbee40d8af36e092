// TFtpCommWnd: the FTP communication window of a run with FtpLogComm. A read-only pane gets
// every command line sent (blue, the password masked) and every reply line received (red for
// a refusal, green otherwise) and scrolls to its end; "Save as ..." writes the pane as rich
// text; "Close" and Esc close it, F1 asks for the help topic "FTP". The rules are in
// ftpcommrules.h. The window is non-modal and stays after the run until it is closed or the
// next FTP run with the log makes a new one.
//
// Its placement (FtpCommunicationsWindowPos: left, top, right, bottom, maximized) is applied
// when it is first shown and stored by StorePlacement, which the owner calls before it lets
// the window go.
#pragma once

#include <QDialog>
#include <QList>
#include <functional>

#include "ui/run/ftpcommrules.h"

class QPushButton;
class QTextEdit;

namespace pelmar {

struct cWindowPos;

class TFtpCommWnd final : public QDialog {
 public:
  TFtpCommWnd(const QString &profileFileName, cWindowPos &placement, QWidget *parent = nullptr);

  // The save dialog (returns the chosen path, "" when cancelled), the write failure's report
  // ("Error writing", the file, the failure's text) and F1; tests replace them.
  std::function<QString(const QString &startPath)> AskSavePath;
  std::function<void(const QString &what, const QString &file, const QString &failure)> ShowFailure;
  std::function<void(const QString &topic)> HelpRequested;

  void AddLine(eCommLine kind, const QString &line);
  const QList<cCommLineView> &Lines() const { return m_lines; }
  // Writes the pane as rich text to `path`; false after the failure was shown.
  bool SaveTo(const QString &path);
  void StorePlacement();

  QTextEdit *Pane() const { return m_pane; }
  QPushButton *SaveButton() const { return m_save; }
  QPushButton *CloseButton() const { return m_close; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void hideEvent(QHideEvent *event) override;

 private:
  void SaveClicked();

  cWindowPos &m_placement;
  QList<cCommLineView> m_lines;
  QTextEdit *m_pane = nullptr;
  QPushButton *m_save = nullptr;
  QPushButton *m_close = nullptr;
  bool m_placed = false;
};

}  // namespace pelmar
