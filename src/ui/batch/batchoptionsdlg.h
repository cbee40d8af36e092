// TBatchOptionsDlg ("Options" of a batch file): the batch file's overrides of the profiles'
// checks and problem reports, and its automation, on four pages. It edits a copy; OK writes the
// values back with the page shown and marks the batch file modified when any differs; Cancel
// changes nothing. Rules: batchoptionsrules.h.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QTabWidget;

namespace pelmar {

class cParameters;
class cSettingBinder;

class TBatchOptionsDlg : public QDialog {
  Q_OBJECT

 public:
  // `page` 0 to 3, or -1 for the page shown last (OptionsPage of the batch).
  TBatchOptionsDlg(cParameters &parameters, int page = -1, QWidget *parent = nullptr);
  ~TBatchOptionsDlg() override;

  cSettingBinder &Binder() { return *m_binder; }
  QTabWidget *Pages() const { return m_pages; }
  template <typename T>
  T *Control(const QString &name) const {
    return findChild<T *>(name);
  }

  std::function<void()> OpenScheduler, OpenShortcut;
  std::function<void(const QString &topic)> ShowHelp;

 public Q_SLOTS:
  void accept() override;

 private:
  void UpdateRules();
  void showEvent(QShowEvent *event) override;

  cParameters &m_p;
  std::unique_ptr<cParameters> m_e;
  std::unique_ptr<cSettingBinder> m_binder;
  QTabWidget *m_pages = nullptr;
  QList<QWidget *> m_ruled;
  QWidget *m_scheduler = nullptr;
  QWidget *m_shortcut = nullptr;
};

}  // namespace pelmar
