// The two questions that OK of the source dialog may ask: the empty list of directories to be
// searched (TEmptyDirectoriesDlg) and the three empty lists of files (TEmptyFilesDlg), both
// with the caption "Source".
#pragma once

#include <QDialog>

#include "ui/profile/sourcedlgrules.h"

class QPushButton;

namespace pelmar {

class TEmptyDirectoriesDlg : public QDialog {
  Q_OBJECT
 public:
  TEmptyDirectoriesDlg(const cEmptyDirectoriesOffer &offer, QWidget *parent = nullptr);
  eEmptyDirectoriesAnswer Answer() const { return m_answer; }
  QPushButton *YesBtn() const { return m_yes; }
  QPushButton *SubdirectoriesBtn() const { return m_sub; }

 private:
  eEmptyDirectoriesAnswer m_answer = eEmptyDirectoriesAnswer::No;
  QPushButton *m_yes = nullptr;
  QPushButton *m_sub = nullptr;
};

class TEmptyFilesDlg : public QDialog {
  Q_OBJECT
 public:
  explicit TEmptyFilesDlg(QWidget *parent = nullptr);
  bool Yes() const { return m_yes; }

 private:
  bool m_yes = false;
};

// Shows a question modally and returns its answer.
eEmptyDirectoriesAnswer AskEmptyDirectories(const cEmptyDirectoriesOffer &offer, QWidget *parent);
bool AskEmptyFiles(QWidget *parent);

}  // namespace pelmar
