// TTopTwelveDlg ("Top 12"): edits the twelve Top 12 slots on copies (rules:
// toptwelverules.h); OK writes them into the settings, Cancel drops every change, swaps
// included. Its swap window (TTopTwelveSwapDlg) exchanges slots by F-keys, its icon window
// (icondlg.h) picks a slot's picture.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "ui/topconfig/toptwelverules.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace pelmar {

class cIconSelection;
class cParameters;
class cProcessStarter;
class cRunUi;

class TTopTwelveDlg : public QDialog {
  Q_OBJECT

 public:
  TTopTwelveDlg(cParameters &p, cRunUi &ui, QWidget *parent = nullptr);

  cTopTwelveRules &Rules() { return m_rules; }
  QLineEdit *DescriptionEdt(int n) const { return m_descriptions[n - 1]; }
  QLineEdit *FileEdt(int n) const { return m_files[n - 1]; }
  QLabel *Picture(int n) const { return m_pictures[n - 1]; }
  QPushButton *Button(const QString &name) const;

  // Services; tests replace them.
  std::function<void(const QString &topic)> ShowHelp;
  cProcessStarter *Processes = nullptr;
  // The "File or Batch File" dialog: starts in `folder` with `name`; empty: cancelled.
  std::function<QString(const QString &folder, const QString &name)> ChooseFile;
  // The icon window on `selection` and `picture`; true when it closed with OK.
  std::function<bool(cIconSelection &selection, QPixmap &picture)> ChooseIcon;

  // The buttons' actions (also for tests).
  void IconClick();
  void BrowseClick();
  void TestClick();
  void SwapClick();
  void CurrentFileClick();
  // Colours a row's fields as marked by the swap window, or back to the window colour.
  void MarkRow(int n, bool marked);
  // The pictures travel with their slots when two are exchanged.
  void SwapPictures(int a, int b);
  // Shows a row's fields and picture from the rules.
  void ShowRow(int n);

 public Q_SLOTS:
  void accept() override;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void UpdateButtons();
  int RowOf(QObject *widget) const;

  cParameters &m_p;
  cRunUi &m_ui;
  cTopTwelveRules m_rules;
  std::array<QPixmap, 12> m_images;
  std::array<QLabel *, 12> m_pictures{};
  std::array<QLineEdit *, 12> m_descriptions{};
  std::array<QLineEdit *, 12> m_files{};
};

// TTopTwelveSwapDlg ("Swap"): two F-keys exchange two slots of the Top 12 window's copies
// 300 ms after the second was pressed; Esc closes it.
class TTopTwelveSwapDlg : public QDialog {
  Q_OBJECT

 public:
  TTopTwelveSwapDlg(TTopTwelveDlg &owner, QWidget *parent = nullptr);
  const cTopSwap &Swap() const { return m_swap; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 public Q_SLOTS:
  void reject() override;

 private:
  void FinishSwap();

  TTopTwelveDlg &m_owner;
  cTopSwap m_swap;
  QTimer *m_pause = nullptr;
};

}  // namespace pelmar
