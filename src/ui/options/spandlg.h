// TSpanDlg ("Split & merge"): the settings for splitting a Zip archive onto several removable
// disks after the run and merging it back before the run. It edits the options dialog's copy of
// the settings; Cancel puts back what the copy held when it opened.
#pragma once

#include <QDialog>
#include <memory>

namespace pelmar {

class cParameters;
class cSettingBinder;

class TSpanDlg : public QDialog {
  Q_OBJECT

 public:
  TSpanDlg(cParameters &edited, QWidget *parent = nullptr);
  ~TSpanDlg() override;

  cSettingBinder &Binder() { return *m_binder; }

 public Q_SLOTS:
  void reject() override;

 private:
  void UpdateEnabled();

  cParameters &m_e;
  std::unique_ptr<cParameters> m_before;
  std::unique_ptr<cSettingBinder> m_binder;
  QList<QWidget *> m_mergeParts, m_splitParts;
};

}  // namespace pelmar
