// TViewLogDlg: the built-in log viewer. A read-only plain-text view of a log file with a search
// (a text, the next run, the next error, backward and forward), reading another file, writing
// a copy, printing and choosing the font. The search rules live in logviewrules.h.
//
// Use (main window's "View Log ..." and the log delivery): construct with the settings object,
// call Open(path) and exec(). Closing stores the font and the search text into the settings
// (ViewLogFontName/Size/Style, ViewLogLastSearch) and the window's placement into
// ViewLogDialogPos, which the next viewer takes when it is shown.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace pelmar {

class cParameters;

class TViewLogDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TViewLogDlg(cParameters &parameters, QWidget *parent = nullptr);

  // Loads `path` (an absent or unreadable file gives an empty view; unreadable shows the error),
  // builds the caption and makes the last line current. False when the file exists but could not
  // be read.
  bool Open(const QString &path);

  // The questions and messages of the viewer; tests replace them. Ask returns true for Yes.
  std::function<bool(const QString &text)> Ask;
  std::function<void(const QString &text)> Inform;
  std::function<void(const QString &what, const QString &file, const QString &failure)> ShowFailure;
  std::function<void()> HelpRequested;  // F1 and "Help": the manual at "ViewLog"

  // The view's state, for the tests and the main window.
  const QString &CurrentFile() const { return m_file; }
  int CurrentLine() const;
  int LineCount() const { return int(m_lines.size()); }
  QString SearchText() const;
  void SetSearchText(const QString &text);

  // The searches of the buttons.
  void SearchText(bool forward);
  void SearchRun(bool forward);
  void SearchError(bool forward);

  // Read and write without the file dialogs (the buttons ask for the file first).
  bool ReadFile(const QString &path);
  bool WriteFile(const QString &path);

 protected:
  void done(int result) override;
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void Search(const QString &text, int kind, bool forward);
  void GoToLine(int line);
  void UpdateCaption();
  void UpdateSearchButtons();
  QString StartFolder() const;
  void FontClicked();
  void ReadClicked();
  void WriteClicked();
  void PrintClicked();

  cParameters &m_p;
  QString m_file;
  QStringList m_lines;
  QPlainTextEdit *m_view = nullptr;
  QComboBox *m_searchCbo = nullptr;
  QToolButton *m_searchBack = nullptr;
  QToolButton *m_searchForward = nullptr;
  bool m_placed = false;
};

}  // namespace pelmar
