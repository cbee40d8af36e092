// THardcopyDlg: the print dialog of the preview. It edits the "Print Format" settings (read
// from the options file when it opens, written by Apply and before printing), shows the page
// given in "Page:" as it will be printed, and prints from that page on through Qt's print
// support, to an installed printer or, where none is installed, to a PDF file.
#pragma once

#include <QDialog>
#include <QPageSize>
#include <functional>
#include <memory>

#include "settings/optionsfilecomponents.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace pelmar {

class cPreviewModel;
class cPreviewPrint;

// The rules of the dialog that need no window.
struct cHardcopyRules {
  // " Margins in millimeters " or " Margins in inches ".
  static QString MarginCaption(bool metric);
  // "%d%%" of a shade, and whether it reads in black (50 % and more) or in white.
  static QString ShadeText(int percent);
  static bool ShadeTextBlack(int percent) { return percent >= 50; }
  // A number field's value, or `fallback` when it is not a positive number ("Copies:", "Page:").
  static int NumberOr(const QString &text, int fallback);
  // Margins and spacing are kept as whole millimetres (metric) or hundredths of an inch; the
  // fields show millimetres ("%d") or inches ("%.2f"). Stored value -> shown value and back.
  static double MarginShown(int stored, bool metric) { return metric ? stored : stored / 100.0; }
  static int MarginStored(double shown, bool metric);
  static QString MarginText(int stored, bool metric);
};

class THardcopyDlg final : public QDialog {
  Q_OBJECT
 public:
  // `positions`: the rows of the preview list and the selected ones (positions in the list).
  THardcopyDlg(cPreviewModel &model, std::vector<int> allRows, std::vector<int> selectedRows,
               std::function<void(const QString &)> help, QWidget *parent = nullptr);
  ~THardcopyDlg() override;

  cPrintFormat Format() const;
  int PageCount() const;
  // The picture of the page in "Page:" (what the page preview shows).
  QImage PagePicture(int width) const;
  // Writes the settings to the options file; prints from "Page:" on. The failure's text, or
  // empty. `pdfFile` replaces the chosen printer (tests).
  QString PrintNow(const QString &pdfFile = {});
  QString PdfFile() const;

  QSpinBox *PageSpn() const { return m_pageSpn; }
  QCheckBox *InColorChk() const { return m_inColorChk; }
  QSpinBox *Shade1Spn() const { return m_shadeSpn[0]; }
  QRadioButton *SelectionRdo() const { return m_selectionRdo; }
  QLineEdit *RemarkEdt() const { return m_remarkEdt; }
  QLabel *PreviewLbl() const { return m_previewLbl; }
  // "Top", "Left", "Right", "Bottom", "Spacing" in that order.
  QDoubleSpinBox *MarginSpn(int i) const { return m_marginSpn[i]; }
  QPushButton *SetupBtn() const { return m_setupBtn; }
  QLabel *PaperLbl() const { return m_paperLbl; }
  bool Landscape() const;

  // "Setup ...": the system's page setup for the chosen printer (or the PDF file), then the
  // page is recomputed. TakeSetup() is its second half: the paper and orientation of `printer`.
  void Setup();
  void TakeSetup(const QPrinter &printer);

  void accept() override;

 private:
  void Load(const cPrintFormat &format);
  void Refresh();
  void Apply();
  void Relayout(QPrinter &printer) const;
  std::unique_ptr<QPrinter> MakePrinter(const QString &pdfFile) const;

  cPreviewModel &m_model;
  std::vector<int> m_all, m_selected;
  std::function<void(const QString &)> m_help;
  bool m_metric;
  cPrintFormat m_loaded;
  std::unique_ptr<cPreviewPrint> m_print;
  QComboBox *m_printerCbx;
  QLineEdit *m_pdfEdt;
  QLabel *m_paperLbl, *m_marginLbl, *m_previewLbl, *m_ofLbl;
  QRadioButton *m_portraitRdo, *m_landscapeRdo, *m_allRdo, *m_selectionRdo;
  QPushButton *m_headerBtn, *m_dataBtn, *m_setupBtn;
  // The paper chosen in "Setup ..." (invalid: the printer's own).
  QPageSize m_pageSize;
  QFont m_headerFont, m_dataFont;
  QCheckBox *m_dividingChk, *m_inColorChk;
  QSpinBox *m_shadeSpn[2];
  QDoubleSpinBox *m_marginSpn[5];
  QSpinBox *m_copiesSpn, *m_pageSpn;
  QLineEdit *m_remarkEdt;
};

}  // namespace pelmar
