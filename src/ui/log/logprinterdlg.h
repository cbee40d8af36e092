// TLogPrinterDlg ("Log: Printer"): the printer and the font of the log's printout. The list
// holds the system's printers with PrinterName selected (the first printer when it is not in the
// list); "Font ..." chooses the font, which the label beside it shows. OK stores the printer,
// the font's name and size and marks the settings as modified. Rules: logsettingsrules.h.
//
// Use (log settings dialog's "Printer ..."): TLogPrinterDlg dlg(parameters, parent); dlg.exec();
#pragma once

#include <QDialog>
#include <QFont>
#include <QStringList>

class QLabel;
class QListWidget;

namespace pelmar {

class cParameters;

class TLogPrinterDlg : public QDialog {
  Q_OBJECT

 public:
  // `printers` are the names to offer; by default the system's.
  TLogPrinterDlg(cParameters &parameters, QWidget *parent = nullptr);
  TLogPrinterDlg(cParameters &parameters, const QStringList &printers, QWidget *parent = nullptr);

  QListWidget *PrinterList() const { return m_list; }
  const QFont &ChosenFont() const { return m_font; }
  void SetChosenFont(const QFont &font);

 public Q_SLOTS:
  void accept() override;

 private:
  cParameters &m_p;
  QListWidget *m_list = nullptr;
  QLabel *m_fontLbl = nullptr;
  QFont m_font;
};

}  // namespace pelmar
