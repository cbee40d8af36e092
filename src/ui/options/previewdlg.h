// TPreviewDlg ("Preview"): the preview settings of the profile (cPreviewParameters): folders,
// one-line entries, paths, the filters, the block and text colours (each with its System
// switch) and the font, with a sample of the list that is drawn again after every change. It
// edits a copy; OK writes every preview setting back and marks the profile modified when any
// differs; Cancel changes nothing.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QFontComboBox;
class QListWidget;
class QPushButton;

namespace pelmar {

class cParameters;
class cSettingBinder;

class TPreviewDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TPreviewDlg(cParameters &parameters, QWidget *parent = nullptr);
  ~TPreviewDlg() override;

  cParameters &Edited() { return *m_e; }
  cSettingBinder &Binder() { return *m_binder; }
  QListWidget *Sample() const { return m_sample; }
  QFontComboBox *FontBox() const { return m_font; }
  // The colour button of a colour setting ("Block1Color" ...).
  QPushButton *ColorBtn(const QString &setting) const;

  // Picks a colour, starting from the current one; invalid: cancelled. Tests replace it.
  std::function<QColor(const QColor &current)> ChooseColor;
  std::function<void()> ShowHelp;

 public Q_SLOTS:
  void accept() override;

 private:
  void DrawSample();
  void ShowColors();

  cParameters &m_p;
  std::unique_ptr<cParameters> m_e;
  std::unique_ptr<cSettingBinder> m_binder;
  QListWidget *m_sample = nullptr;
  QFontComboBox *m_font = nullptr;
  QList<QPushButton *> m_colorBtns;
};

}  // namespace pelmar
