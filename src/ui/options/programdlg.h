// TProgrammDlg ("Program Options"): the program options (the section "Program Options" of the
// options file) except the tip number and the last file. It edits a copy; OK takes the copy
// into the settings and saves the whole section; Cancel changes nothing. Rules:
// settingsdialogrules.h.
#pragma once

#include <QDialog>
#include <functional>

#include "platform/result.h"
#include "settings/parameters.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelmar {

class cProcessStarter;

class TProgrammDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TProgrammDlg(cParameters &parameters, QWidget *parent = nullptr);

  const cProgrammParameters &Edited() const { return m_o; }
  // A control by its object name: the option's key ("ShowA", "MainDisplay_2", ...).
  template <typename T>
  T *Control(const QString &name) const {
    return findChild<T *>(name);
  }

  // Services; tests replace them.
  std::function<bool(const QString &question)> AskYesNo;
  std::function<void(const QString &topic)> ShowHelp;
  cProcessStarter *Processes = nullptr;
  // Picks a file to open: (title, start folder, filter) -> the chosen path, "" when cancelled.
  std::function<QString(const QString &title, const QString &start, const QString &filter)> ChooseFile;
  // Reads the size of a picture file (invalid when it cannot be read).
  std::function<QSize(const QString &path)> PictureSize;
  // The size of the main window's picture space; an invalid size leaves its line out.
  void SetPictureSpace(const QSize &space);
  // The error of saving the section when OK was pressed (none when it could be written).
  cError SaveError;

 public Q_SLOTS:
  void accept() override;

 private:
  QLineEdit *Text(const char *key, QString cProgrammParameters::*member, bool program);
  QCheckBox *Check(const char *key, const QString &caption, bool cProgrammParameters::*member);
  QPushButton *InsertButton(const QString &caption, const QString &variable, QLineEdit *target);
  QPushButton *TestButton(const char *name, QLineEdit *program);
  QPushButton *BrowseButton(const char *name, QLineEdit *field, const QString &title, const QString &filter, bool program);
  QPushButton *OpenFileButton(const char *name, QLineEdit *field);
  void UpdatePictureText();
  void UpdateRules();

  cParameters &m_p;
  cProgrammParameters m_o;
  QLineEdit *m_lastParameterField = nullptr;
  QLabel *m_pictureSpaceLbl = nullptr;
  QLabel *m_pictureSizeLbl = nullptr;
  QSize m_pictureSpace;
  QList<QPair<QString, QWidget *>> m_ruled;
  QList<std::function<void()>> m_loaders;
};

}  // namespace pelmar
