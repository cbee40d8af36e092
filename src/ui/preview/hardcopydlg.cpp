/*
 * Edits the print settings of the preview, shows the chosen page as it will come out, and prints
 * it to an installed printer or a PDF file. The settings are loaded once from the options file, or
 * from defaults when there is none, and kept in m_loaded. Every field change calls Refresh, which
 * builds a new cPreviewPrint from Format(), lays it out on a temporary QPrinter from MakePrinter,
 * and redraws the page picture. Apply writes Format() back to the options file. PrintNow applies
 * first, then lays out again for the printer that will print and sends the pages from the number
 * in "Page:" on. cHardcopyRules holds the unit conversions of the margin fields, which need no
 * window.
 */
#include "ui/preview/hardcopydlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QDoubleSpinBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "engine/run/run.h"
#include "settings/inifile.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "ui/preview/previewdialogs.h"
#include "ui/preview/previewprint.h"

namespace pelmar {
namespace {

// Appended after the installed printers. Comparing the combo text with it decides PDF output in
// MakePrinter and Refresh, and an empty stored printer name in Format().
const QString kPdfEntry = QStringLiteral("PDF file");

}  // namespace

// The spaces around the text pad the group box title, e.g. metric gives " Margins in millimeters
// ".
QString cHardcopyRules::MarginCaption(bool metric) {
  return QStringLiteral(" %1 in %2 ").arg(QStringLiteral("Margins"), metric ? QStringLiteral("millimeters") : QStringLiteral("inches"));
}

QString cHardcopyRules::ShadeText(int percent) { return QStringLiteral("%1%").arg(percent); }

// Negative values clamp to 0. Inches are kept as hundredths and rounded, so 0.75 in is stored as
// 75. Millimetres are only rounded, so 12.4 becomes 12.
int cHardcopyRules::MarginStored(double shown, bool metric) {
  return int(std::lround(std::max(0.0, metric ? shown : shown * 100.0)));
}

// The inverse of MarginStored for display: stored 75 in inches reads "0.75", and stored 12 in
// millimetres reads "12".
QString cHardcopyRules::MarginText(int stored, bool metric) {
  return metric ? QString::number(stored) : QString::number(stored / 100.0, 'f', 2);
}

// Surrounding blanks are ignored, so " 3 " gives 3. Text that is not a number, "0" and "-2" all
// give `fallback`.
int cHardcopyRules::NumberOr(const QString &text, int fallback) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  return ok && value > 0 ? value : fallback;
}

// m_metric follows the locale's measurement system and stays fixed for the dialog's life. Both the
// margin fields and the stored margins depend on it, so it is set in the initializer before
// anything reads it.
THardcopyDlg::THardcopyDlg(cPreviewModel &model, std::vector<int> allRows, std::vector<int> selectedRows,
                           std::function<void(const QString &)> help, QWidget *parent)
    : QDialog(parent), m_model(model), m_all(std::move(allRows)), m_selected(std::move(selectedRows)),
      m_help(std::move(help)), m_metric(model.Run().P.Locale.measurementSystem() == QLocale::MetricSystem) {
  const cParameters &p = model.Run().P;
  setWindowTitle(PreviewDialogCaption(QStringLiteral("Print"), p.CurrentFileName));
  // m_loaded also seeds Format(), so values of the format that no field shows are written back
  // unchanged.
  m_loaded = p.OptionsFile.isEmpty() ? DefaultPrintFormat(m_metric) : ReadPrintFormat(ReadOptionsFile(p.OptionsFile), m_metric);

  auto *columns = new QHBoxLayout(this);
  auto *settings = new QVBoxLayout;
  columns->addLayout(settings);

  auto *printer = new QFormLayout;
  m_printerCbx = new QComboBox(this);
  m_printerCbx->addItems(QPrinterInfo::availablePrinterNames());
  m_printerCbx->addItem(kPdfEntry);
  // The default PDF file sits next to the current file, e.g. "/data/set.v1.xyz" gives
  // "/data/set.v1 preview.pdf", since completeBaseName drops only the last suffix.
  m_pdfEdt = new QLineEdit(QFileInfo(p.CurrentFileName).absolutePath() + u'/' + QFileInfo(p.CurrentFileName).completeBaseName() +
                               QStringLiteral(" preview.pdf"),
                           this);
  m_paperLbl = new QLabel(this);
  m_marginLbl = new QLabel(this);
  printer->addRow(QStringLiteral("Printer name:"), m_printerCbx);
  printer->addRow(QStringLiteral("PDF file:"), m_pdfEdt);
  printer->addRow(QStringLiteral("Paper format:"), m_paperLbl);
  printer->addRow(QStringLiteral("Printer margin:"), m_marginLbl);
  m_setupBtn = new QPushButton(QStringLiteral("Setup ..."), this);
  // Not an auto-default button, so Enter in a field does not open the page setup.
  m_setupBtn->setAutoDefault(false);
  printer->addRow(QString(), m_setupBtn);
  settings->addLayout(printer);

  auto *orientation = new QHBoxLayout;
  m_portraitRdo = new QRadioButton(QStringLiteral("Portrait"), this);
  m_landscapeRdo = new QRadioButton(QStringLiteral("Landscape"), this);
  // Orientation and range are two choices of their own.
  auto *orientationGroup = new QButtonGroup(this);
  orientationGroup->addButton(m_portraitRdo);
  orientationGroup->addButton(m_landscapeRdo);
  orientation->addWidget(m_portraitRdo);
  orientation->addWidget(m_landscapeRdo);
  settings->addLayout(orientation);

  auto *fonts = new QHBoxLayout;
  m_headerBtn = new QPushButton(QStringLiteral("Header"), this);
  m_dataBtn = new QPushButton(QStringLiteral("Data"), this);
  fonts->addWidget(m_headerBtn);
  fonts->addWidget(m_dataBtn);
  settings->addLayout(fonts);

  auto *range = new QHBoxLayout;
  // The labels carry the row counts, e.g. "All (120)", taken once from the vectors passed in.
  m_allRdo = new QRadioButton(QStringLiteral("All (%1)").arg(m_all.size()), this);
  m_selectionRdo = new QRadioButton(QStringLiteral("Selection (%1)").arg(m_selected.size()), this);
  auto *rangeGroup = new QButtonGroup(this);
  rangeGroup->addButton(m_allRdo);
  rangeGroup->addButton(m_selectionRdo);
  range->addWidget(m_allRdo);
  range->addWidget(m_selectionRdo);
  settings->addLayout(range);

  m_dividingChk = new QCheckBox(QStringLiteral("Dividing line"), this);
  m_inColorChk = new QCheckBox(QStringLiteral("In color"), this);
  settings->addWidget(m_dividingChk);
  settings->addWidget(m_inColorChk);
  auto *shades = new QFormLayout;
  // Two block shades in percent; Refresh colours each box with its own shade and disables both in
  // colour mode.
  for (int i = 0; i < 2; ++i) {
    m_shadeSpn[i] = new QSpinBox(this);
    m_shadeSpn[i]->setRange(0, 100);
    m_shadeSpn[i]->setSuffix(QStringLiteral("%"));
    shades->addRow(QStringLiteral("Block %1:").arg(i + 1), m_shadeSpn[i]);
  }
  settings->addLayout(shades);

  auto *margins = new QGroupBox(cHardcopyRules::MarginCaption(m_metric), this);
  auto *marginForm = new QFormLayout(margins);
  const char *marginNames[5] = {"Top", "Left", "Right", "Bottom", "Spacing"};
  for (int i = 0; i < 5; ++i) {
    m_marginSpn[i] = new QDoubleSpinBox(this);
    // Whole millimetres, or inches to the hundredth; either way the stored number fits 16 bits.
    m_marginSpn[i]->setDecimals(m_metric ? 0 : 2);
    // The upper bounds keep the stored value within 999 mm or 9999 hundredths of an inch (99.99
    // in).
    m_marginSpn[i]->setRange(0, m_metric ? 999 : 99.99);
    m_marginSpn[i]->setSingleStep(m_metric ? 1 : 0.05);
    marginForm->addRow(QString::fromLatin1(marginNames[i]), m_marginSpn[i]);
  }
  settings->addWidget(margins);

  auto *more = new QFormLayout;
  m_copiesSpn = new QSpinBox(this);
  // Load raises a stored copy count below 1 to 1, so the field never starts out of range.
  m_copiesSpn->setRange(1, 999);
  m_remarkEdt = new QLineEdit(this);
  more->addRow(QStringLiteral("Copies:"), m_copiesSpn);
  more->addRow(QStringLiteral("Remark:"), m_remarkEdt);
  settings->addLayout(more);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply |
                                           QDialogButtonBox::Help,
                                       this);
  settings->addStretch();
  settings->addWidget(buttons);

  auto *previewSide = new QVBoxLayout;
  auto *pageRow = new QHBoxLayout;
  m_pageSpn = new QSpinBox(this);
  // One page until the first Refresh knows the real page count.
  m_pageSpn->setRange(1, 1);
  m_ofLbl = new QLabel(this);
  pageRow->addWidget(new QLabel(QStringLiteral("Page:"), this));
  pageRow->addWidget(m_pageSpn);
  pageRow->addWidget(m_ofLbl);
  pageRow->addStretch();
  previewSide->addLayout(pageRow);
  m_previewLbl = new QLabel(this);
  m_previewLbl->setFixedSize(420, 594);
  m_previewLbl->setFrameShape(QFrame::Box);
  previewSide->addWidget(m_previewLbl);
  previewSide->addStretch();
  columns->addLayout(previewSide);

  // Load runs before any signal is connected, so filling the fields triggers no Refresh per field;
  // the single Refresh at the end builds m_print before anything can read it.
  Load(m_loaded);
  // OK goes to the overridden accept(), which prints first and closes only on success.
  connect(buttons, &QDialogButtonBox::accepted, this, &THardcopyDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &THardcopyDlg::Apply);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (m_help) m_help(QStringLiteral("Hardcopy"));
  });
  // Each button edits the font member it points to. The font dialog starts from the current font,
  // and a cancelled dialog leaves the font and the preview unchanged.
  auto fontButton = [this](QPushButton *button, QFont *font) {
    connect(button, &QPushButton::clicked, this, [this, font] {
      bool ok = false;
      const QFont chosen = QFontDialog::getFont(&ok, *font, this);
      if (ok) {
        *font = chosen;
        Refresh();
      }
    });
  };
  fontButton(m_headerBtn, &m_headerFont);
  fontButton(m_dataBtn, &m_dataFont);
  // In an exclusive group, switching emits toggled on both buttons, so one switch runs Refresh
  // twice.
  for (QRadioButton *r : {m_portraitRdo, m_landscapeRdo, m_allRdo, m_selectionRdo})
    connect(r, &QRadioButton::toggled, this, &THardcopyDlg::Refresh);
  for (QCheckBox *c : {m_dividingChk, m_inColorChk}) connect(c, &QCheckBox::toggled, this, &THardcopyDlg::Refresh);
  // A change of "Page:" only redraws the picture, but it still goes through the whole of Refresh.
  for (QSpinBox *s : {m_shadeSpn[0], m_shadeSpn[1], m_pageSpn}) connect(s, &QSpinBox::valueChanged, this, &THardcopyDlg::Refresh);
  for (QDoubleSpinBox *s : m_marginSpn) connect(s, &QDoubleSpinBox::valueChanged, this, &THardcopyDlg::Refresh);
  connect(m_setupBtn, &QPushButton::clicked, this, &THardcopyDlg::Setup);
  connect(m_remarkEdt, &QLineEdit::textChanged, this, &THardcopyDlg::Refresh);
  connect(m_printerCbx, &QComboBox::currentTextChanged, this, &THardcopyDlg::Refresh);
  Refresh();
}

THardcopyDlg::~THardcopyDlg() = default;

// A printer name that is not installed falls back to index 0. With no printer installed, that
// index is the PDF entry, because it is the only item.
void THardcopyDlg::Load(const cPrintFormat &f) {
  const int printer = m_printerCbx->findText(f.PrinterName);
  m_printerCbx->setCurrentIndex(printer >= 0 ? printer : 0);
  (f.Orientation == 1 ? m_landscapeRdo : m_portraitRdo)->setChecked(true);
  m_headerFont = QFont(f.HeaderFontName, f.HeaderFontSize);
  m_headerFont.setBold(f.HeaderFontBold);
  m_headerFont.setItalic(f.HeaderFontItalic);
  m_dataFont = QFont(f.DataFontName, f.DataFontSize);
  m_dataFont.setBold(f.DataFontBold);
  m_dataFont.setItalic(f.DataFontItalic);
  // "Selection" only while rows are selected; otherwise everything is printed.
  m_selectionRdo->setEnabled(!m_selected.empty());
  (f.Selection == 1 && !m_selected.empty() ? m_selectionRdo : m_allRdo)->setChecked(true);
  m_dividingChk->setChecked(f.DividingLine);
  m_inColorChk->setChecked(f.InColor);
  m_shadeSpn[0]->setValue(f.BlockShade1);
  m_shadeSpn[1]->setValue(f.BlockShade2);
  const int margins[5] = {f.TopMargin, f.LeftMargin, f.RightMargin, f.BottomMargin, f.Spacing};
  // Stored numbers are converted to field units, e.g. stored 75 shows 0.75 in inches.
  for (int i = 0; i < 5; ++i) m_marginSpn[i]->setValue(cHardcopyRules::MarginShown(margins[i], m_metric));
  m_copiesSpn->setValue(std::max(1, f.Copies));
  m_remarkEdt->setText(f.Remark);
}

// Starts from m_loaded and overwrites only what the dialog edits. QFont::pointSize() gives -1 for
// a font sized in pixels, so the max(1, …) stores 1 in that case.
cPrintFormat THardcopyDlg::Format() const {
  cPrintFormat f = m_loaded;
  f.PrinterName = m_printerCbx->currentText() == kPdfEntry ? QString() : m_printerCbx->currentText();
  f.Orientation = m_landscapeRdo->isChecked() ? 1 : 0;
  f.HeaderFontName = m_headerFont.family();
  f.HeaderFontSize = std::max(1, m_headerFont.pointSize());
  f.HeaderFontBold = m_headerFont.bold();
  f.HeaderFontItalic = m_headerFont.italic();
  f.DataFontName = m_dataFont.family();
  f.DataFontSize = std::max(1, m_dataFont.pointSize());
  f.DataFontBold = m_dataFont.bold();
  f.DataFontItalic = m_dataFont.italic();
  f.Selection = m_selectionRdo->isChecked() ? 1 : 0;
  f.DividingLine = m_dividingChk->isChecked();
  f.InColor = m_inColorChk->isChecked();
  f.BlockShade1 = m_shadeSpn[0]->value();
  f.BlockShade2 = m_shadeSpn[1]->value();
  f.TopMargin = cHardcopyRules::MarginStored(m_marginSpn[0]->value(), m_metric);
  f.LeftMargin = cHardcopyRules::MarginStored(m_marginSpn[1]->value(), m_metric);
  f.RightMargin = cHardcopyRules::MarginStored(m_marginSpn[2]->value(), m_metric);
  f.BottomMargin = cHardcopyRules::MarginStored(m_marginSpn[3]->value(), m_metric);
  f.Spacing = cHardcopyRules::MarginStored(m_marginSpn[4]->value(), m_metric);
  f.Copies = m_copiesSpn->value();
  f.Remark = m_remarkEdt->text();
  return f;
}

// Builds a new printer at screen resolution on each call, owned by the caller. A non-empty
// `pdfFile` forces PDF output into that file over the combo and the edit field. The paper from
// "Setup ..." applies only once one was chosen; otherwise the printer keeps its own.
std::unique_ptr<QPrinter> THardcopyDlg::MakePrinter(const QString &pdfFile) const {
  auto printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
  const bool pdf = !pdfFile.isEmpty() || m_printerCbx->currentText() == kPdfEntry;
  if (pdf) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfFile.isEmpty() ? m_pdfEdt->text() : pdfFile);
  } else {
    printer->setPrinterName(m_printerCbx->currentText());
  }
  if (m_pageSize.isValid()) printer->setPageSize(m_pageSize);
  printer->setPageOrientation(m_landscapeRdo->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer->setCopyCount(m_copiesSpn->value());
  printer->setDocName(QStringLiteral("Quindrel Pelmar 6 - ") + QFileInfo(m_model.Run().P.CurrentFileName).fileName());
  return printer;
}

// Gives cPreviewPrint the printable size and the printer margins in pixels at the printer's
// resolution. It must follow every new cPreviewPrint before its pages are counted or drawn.
void THardcopyDlg::Relayout(QPrinter &printer) const {
  const int dpi = printer.resolution();
  const QPageLayout layout = printer.pageLayout();
  const QRect paint = layout.paintRectPixels(dpi);
  m_print->Layout(paint.size(), dpi, QMarginsF(layout.marginsPixels(dpi)));
}

// Recomputes everything shown from the current fields: the shade colours, the PDF field's state, a
// new layout, the paper name, the printer margins, the page range and the picture.
void THardcopyDlg::Refresh() {
  for (QSpinBox *s : m_shadeSpn) {
    s->setEnabled(!m_inColorChk->isChecked());
    QPalette palette = s->palette();
    palette.setColor(QPalette::Base, BlockShade(s->value()));
    // Text switches to black at 50 % and above, so it stays readable on the shade.
    palette.setColor(QPalette::Text, cHardcopyRules::ShadeTextBlack(s->value()) ? Qt::black : Qt::white);
    s->setPalette(palette);
  }
  m_pdfEdt->setEnabled(m_printerCbx->currentText() == kPdfEntry);
  // The previous layout is discarded; the rows are the selected positions or all of them, as the
  // range buttons say.
  m_print = std::make_unique<cPreviewPrint>(m_model, Format(), m_metric, m_selectionRdo->isChecked() ? m_selected : m_all);
  const std::unique_ptr<QPrinter> printer = MakePrinter({});
  Relayout(*printer);
  const QPageLayout layout = printer->pageLayout();
  m_paperLbl->setText(layout.pageSize().name());
  // The printer's own margin in the units of the margin fields.
  const QMarginsF mm = layout.margins(QPageLayout::Millimeter);
  auto shown = [this](double millimetres) {
    // Millimetres become hundredths of an inch by dividing by 0.254, e.g. 6.35 mm gives 25 and
    // reads "0.25". In metric, 4.2 mm reads "4".
    return cHardcopyRules::MarginText(m_metric ? int(std::lround(millimetres)) : int(std::lround(millimetres / 0.254)), m_metric);
  };
  m_marginLbl->setText(QStringLiteral("%1, %2, %3, %4 %5")
                           .arg(shown(mm.top()), shown(mm.left()), shown(mm.right()), shown(mm.bottom()),
                                m_metric ? QStringLiteral("mm") : QStringLiteral("in")));
  {
    // A shrinking page count clamps the spin value, e.g. page 5 falls to 3 when landscape gives 3
    // pages. Blocking keeps that clamp from re-entering Refresh; PagePicture below then draws the
    // clamped page.
    const QSignalBlocker block(m_pageSpn);
    m_pageSpn->setRange(1, std::max(1, m_print->PageCount()));
  }
  m_ofLbl->setText(QStringLiteral("of %1").arg(m_print->PageCount()));
  // Two pixels narrower than the label, leaving room for the box frame's lines on both sides.
  m_previewLbl->setPixmap(QPixmap::fromImage(PagePicture(m_previewLbl->width() - 2)));
}

bool THardcopyDlg::Landscape() const { return m_landscapeRdo->isChecked(); }

// The page setup works on a temporary printer; a cancelled dialog changes nothing.
void THardcopyDlg::Setup() {
  const std::unique_ptr<QPrinter> printer = MakePrinter({});
  QPageSetupDialog dialog(printer.get(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  TakeSetup(*printer);
}

// The paper is kept in m_pageSize so every later MakePrinter uses it. The orientation is taken
// over with the radio signals blocked, then a single Refresh follows.
void THardcopyDlg::TakeSetup(const QPrinter &printer) {
  const QPageLayout layout = printer.pageLayout();
  m_pageSize = layout.pageSize();
  {
    // One recomputation for both changes.
    const QSignalBlocker portrait(m_portraitRdo), landscape(m_landscapeRdo);
    (layout.orientation() == QPageLayout::Landscape ? m_landscapeRdo : m_portraitRdo)->setChecked(true);
  }
  Refresh();
}

int THardcopyDlg::PageCount() const { return m_print ? m_print->PageCount() : 0; }

// Scales the full page to `width` pixels and keeps its proportions, e.g. a 794×1123 page at width
// 418 gives a scale of about 0.526 and a height of 591. The translation comes after the scale, so
// it is in page pixels and shows the printer margin as white space.
QImage THardcopyDlg::PagePicture(int width) const {
  const std::unique_ptr<QPrinter> printer = MakePrinter({});
  const QPageLayout layout = printer->pageLayout();
  const int dpi = printer->resolution();
  const QRect full = layout.fullRectPixels(dpi);
  const QRect paint = layout.paintRectPixels(dpi);
  const double scale = double(width) / full.width();
  QImage image(width, int(full.height() * scale), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  painter.translate(paint.topLeft());
  m_print->DrawPage(painter, m_pageSpn->value());
  return image;
}

QString THardcopyDlg::PdfFile() const { return m_pdfEdt->text(); }

// Without an options file nothing is written. Otherwise only the print format section is replaced,
// through UpdateOptionsFile.
void THardcopyDlg::Apply() {
  const QString file = m_model.Run().P.OptionsFile;
  if (file.isEmpty()) return;
  const cPrintFormat format = Format();
  UpdateOptionsFile(file, [&format](cIniFile &ini) { WritePrintFormat(ini, format); });
}

// Saves the settings, then builds the layout again for the printer that will actually print, which
// differs from the preview's when `pdfFile` is given. ShowExtra is switched off while printing and
// restored afterwards, and the info window shows per-page progress. It returns the failure text
// from cPreviewPrint::Print, or empty.
QString THardcopyDlg::PrintNow(const QString &pdfFile) {
  Apply();
  cParameters &p = m_model.Run().P;
  const std::unique_ptr<QPrinter> printer = MakePrinter(pdfFile);
  m_print = std::make_unique<cPreviewPrint>(m_model, Format(), m_metric, m_selectionRdo->isChecked() ? m_selected : m_all);
  Relayout(*printer);
  // The run's extra information stays off while the pages go out.
  const bool extra = p.ShowExtra;
  p.ShowExtra = false;
  cRunUi &ui = m_model.Run().Ui;
  ui.InfoOpen(QStringLiteral("Printing preview on ") +
                  (printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : printer->printerName()),
              true);
  const QString failure = m_print->Print(*printer, m_pageSpn->value(),
                                         [&ui](int page, int pages) { ui.InfoProgress(page, pages); });
  ui.InfoClose();
  p.ShowExtra = extra;
  return failure;
}

// On a failure the error is shown and the dialog stays open with its settings; only a successful
// print closes it.
void THardcopyDlg::accept() {
  const QString failure = PrintNow();
  if (!failure.isEmpty()) {
    cDialogRequest request;
    request.caption = windowTitle();
    request.text = failure;
    request.kind = eDialogKind::Error;
    m_model.Run().Ui.MessageDialog(request);
    return;
  }
  QDialog::accept();
}

}  // namespace pelmar
