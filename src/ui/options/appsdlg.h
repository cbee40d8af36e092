// TAppsDlg ("Applications"): picks the application whose end starts a run. It lists the titles
// of the running applications; clicking one copies it into the field, where the parts that do
// not belong to the name are removed by hand. "Verify search text" shows the expanded field.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace pelmar {

class TAppsDlg : public QDialog {
  Q_OBJECT

 public:
  // `titles`: the running applications; `current`: the application field of the options dialog.
  TAppsDlg(const QStringList &titles, const QString &current, std::function<QString(const QString &)> expand,
           QWidget *parent = nullptr);

  QString Selected() const;
  QListWidget *Titles() const { return m_titles; }
  QLineEdit *Field() const { return m_field; }
  QPushButton *VerifyBtn() const { return m_verify; }

  // The message of "Verify search text"; tests replace it.
  std::function<void(const QString &text)> ShowMessage;

 private:
  std::function<QString(const QString &)> m_expand;
  QListWidget *m_titles = nullptr;
  QLineEdit *m_field = nullptr;
  QPushButton *m_verify = nullptr;
};

// The text of "Verify search text": "The text to be searched for is:", an empty line and the
// expanded text.
QString SearchTextMessage(const QString &expanded);

}  // namespace pelmar
