// TTopTwelveDateDlg ("Top 12 by Date"): the Top 12 slots in use, the most recently run first,
// each with a "Run now" button that closes the window with its slot.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>

namespace pelmar {

class cParameters;

class TTopTwelveDateDlg : public QDialog {
  Q_OBJECT

 public:
  // `lastRun` gives the last successful run of a slot's file by slot number (0 never).
  TTopTwelveDateDlg(const cParameters &p, const std::function<std::uint64_t(int slot)> &lastRun,
                    QWidget *parent = nullptr);

  // The slot chosen with "Run now"; 0 when the window was closed otherwise.
  int ChosenSlot() const { return m_chosen; }
  // The slots in the order shown.
  const QList<int> &Rows() const { return m_rows; }

  std::function<void(const QString &topic)> ShowHelp;

 private:
  QList<int> m_rows;
  int m_chosen = 0;
};

}  // namespace pelmar
