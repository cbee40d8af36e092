// The preview's printout: the paging rules as a table, and the print dialog over a real list,
// printing to a PDF file whose pages are counted (and, with PELMAR_SCREENSHOTS set, turned
// into pictures by the screenshot run).
#include <gtest/gtest.h>

#include <QApplication>

#include <QLabel>

#include <QPushButton>

#include <QTest>

#include <QTimer>

#include <QPrinter>

#include <QPageSetupDialog>

#include <QDoubleSpinBox>

#include <QCheckBox>
#include <QLineEdit>
#include <QFile>
#include <QRadioButton>
#include <QSpinBox>

#include "engine/preview/previewmodel.h"
#include "engine/run/run.h"
#include "engine/search/sortgroup.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "settings/inifile.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"
#include "ui/preview/hardcopydlg.h"
#include "ui/preview/printlayout.h"
#include "uiapp.h"

namespace pelmar {
namespace {

TEST(PrintLayout, PagesHeadersAndBreaks) {
  cPrintMetrics m;
  m.Top = 100;
  m.Bottom = 1000;
  m.HeaderLine = 20;
  m.DataLine = 10;
  m.Spacing = 4;
  m.DividingLine = 2;
  // Page 1: 4 header lines (three and the empty one), later pages 2; a remark adds one line to page 1 only.
  EXPECT_EQ(PrintHeaderHeight(m, 1), 80);
  EXPECT_EQ(PrintHeaderHeight(m, 2), 40);
  m.Remark = true;
  EXPECT_EQ(PrintHeaderHeight(m, 1), 100);
  EXPECT_EQ(PrintHeaderHeight(m, 3), 40);

  struct Row {
    const char *name;
    std::vector<int> heights;
    std::vector<std::pair<int, int>> pages;  // first and last row of each page
  } rows[] = {
      {"empty list", {}, {{0, -1}}},
      // Page 1 rows start at 100 + 100 + 10 + 4 + 2 = 216; each row takes 20 + 4; the limit is 998.
      {"one page", std::vector<int>(32, 20), {{0, 31}}},
      // The 33rd row would end at 1004, beyond 1000 less half the spacing.
      {"a break", std::vector<int>(33, 20), {{0, 31}, {32, 32}}},
      {"two pages", std::vector<int>(40, 20), {{0, 31}, {32, 39}}},
      {"a row taller than a page", {2000, 20}, {{0, 0}, {1, 1}}},
  };
  for (const Row &row : rows) {
    const std::vector<cPrintPage> pages = LayoutPrintPages(row.heights, m);
    ASSERT_EQ(pages.size(), row.pages.size()) << row.name;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(pages[i].FirstRow, row.pages[i].first) << row.name << " page " << i + 1;
      EXPECT_EQ(pages[i].LastRow, row.pages[i].second) << row.name << " page " << i + 1;
    }
  }
  // Later pages start their rows higher: the short header.
  const std::vector<cPrintPage> two = LayoutPrintPages(std::vector<int>(40, 20), m);
  EXPECT_EQ(two[0].RowsTop, 216);
  EXPECT_EQ(two[1].RowsTop, 156);
}

TEST(PrintLayout, RulesOfTheDialog) {
  EXPECT_EQ(cHardcopyRules::MarginCaption(true), " Margins in millimeters ");
  EXPECT_EQ(cHardcopyRules::MarginCaption(false), " Margins in inches ");
  EXPECT_EQ(cHardcopyRules::ShadeText(90), "90%");
  EXPECT_TRUE(cHardcopyRules::ShadeTextBlack(50));
  EXPECT_FALSE(cHardcopyRules::ShadeTextBlack(49));
  EXPECT_EQ(cHardcopyRules::NumberOr("3", 1), 3);
  EXPECT_EQ(cHardcopyRules::NumberOr("three", 1), 1);
  EXPECT_EQ(cHardcopyRules::NumberOr("0", 1), 1);
  // Margins: whole millimetres, or hundredths of an inch shown as inches.
  struct cMargin {
    bool Metric;
    int Stored;
    double Shown;
    const char *Text;
  };
  const cMargin margins[] = {
      {true, 25, 25.0, "25"}, {true, 0, 0.0, "0"},         {false, 100, 1.0, "1.00"},
      {false, 75, 0.75, "0.75"}, {false, 127, 1.27, "1.27"}, {false, 5, 0.05, "0.05"},
  };
  for (const cMargin &m : margins) {
    SCOPED_TRACE(m.Text);
    EXPECT_DOUBLE_EQ(cHardcopyRules::MarginShown(m.Stored, m.Metric), m.Shown);
    EXPECT_EQ(cHardcopyRules::MarginStored(m.Shown, m.Metric), m.Stored);
    EXPECT_EQ(cHardcopyRules::MarginText(m.Stored, m.Metric), m.Text);
  }
  // A field's double that is a hair off its decimal still gives the hundredth it shows.
  EXPECT_EQ(cHardcopyRules::MarginStored(0.29 + 1e-12, false), 29);
  EXPECT_EQ(cHardcopyRules::MarginStored(0.57 - 1e-12, false), 57);
}

int PdfPages(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray pdf = file.readAll();
  return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page ") + pdf.count("/Type /Page>") + pdf.count("/Type /Page/"));
}

class HardcopyTest : public ::testing::Test {
 protected:
  HardcopyTest() {
    test::UiApp();
    p.SetProfileDefaults();
    p.Clock = &clock;
    p.Locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    p.CurrentFileName = dir.file(QStringLiteral("Photos.pel"));
    p.OptionsFile = dir.file(QStringLiteral("Pelmar6.ini"));
    p.RunSrcDrive = QStringLiteral("/home/anna");
    p.RunDestDrive = QStringLiteral("/media/anna/USB");
    p.SrcFreeSpace = 1LL << 30;
    p.DestFreeSpace = 1LL << 20;
    for (int d = 0; d < 10; ++d) {
      p.SrcFolders.Add(QStringLiteral("/Pictures/Trip %1/").arg(d));
      p.DestFolders.Add(QStringLiteral("/Backup/Pictures/Trip %1/").arg(d));
    }
    const std::uint16_t categories[] = {kForward, kSkip, kDelete, kBackward};
    for (int i = 0; i < 300; ++i) {
      cCandidate c;
      c.FolderIndex = i / 30;
      c.setName(QStringLiteral("IMG_%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral(".jpg"));
      c.SrcInfo = {133400000000000000ULL + std::uint64_t(i) * 10000000ULL, 2000000 + i, 0};
      c.DestInfo = {133400000000000000ULL, 1900000 + i, 0};
      c.Flags = std::uint16_t(categories[i % 4] | kCopyContent);
      run.Candidates.push_back(c);
    }
    SortCandidates(run.Candidates, p.SrcFolders.ToStringList(), kSortPath, false, p.Locale);
    run.Groups = BuildGroups(run.Candidates, p.SrcFolders.ToStringList(), QStringLiteral("/Pictures"), kSortPath, true, p.Locale);
  }

  test::cTestDir dir;
  cParameters p;
  cFixedClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
  cFixedEnvironment env;
  test::cScriptedRunUi ui;
  cRun run{p, ui, clock, env};
};

TEST_F(HardcopyTest, PrintsFromTheChosenPageAndRemembersItsSettings) {
  cPreviewModel model(run, false);
  std::vector<int> all(std::size_t(model.RowCount()));
  for (int i = 0; i < model.RowCount(); ++i) all[std::size_t(i)] = i;
  {
    THardcopyDlg dialog(model, all, {}, {});
    // No rows selected: "Selection" is off and everything is printed.
    EXPECT_FALSE(dialog.SelectionRdo()->isEnabled());
    // In colour the shades are not used.
    EXPECT_TRUE(dialog.InColorChk()->isChecked());
    EXPECT_FALSE(dialog.Shade1Spn()->isEnabled());
    dialog.InColorChk()->setChecked(false);
    EXPECT_TRUE(dialog.Shade1Spn()->isEnabled());
    dialog.InColorChk()->setChecked(true);
    const int pages = dialog.PageCount();
    ASSERT_GE(pages, 4) << "310 rows on A4";
    const QString whole = dir.file(QStringLiteral("whole.pdf"));
    EXPECT_EQ(dialog.PrintNow(whole), "");
    EXPECT_EQ(PdfPages(whole), pages);
    // A remark makes page 1's header longer: the page count can only grow, never shrink.
    dialog.RemarkEdt()->setText(QStringLiteral("Before the trip"));
    EXPECT_GE(dialog.PageCount(), pages);
    const int withRemark = dialog.PageCount();
    // From page 3 on: the pages 3 to the last.
    dialog.PageSpn()->setValue(3);
    const QString rest = dir.file(QStringLiteral("rest.pdf"));
    EXPECT_EQ(dialog.PrintNow(rest), "");
    EXPECT_EQ(PdfPages(rest), withRemark - 2);
    EXPECT_EQ(ui.CountCalls(QStringLiteral("InfoOpen Printing preview on ")), 2);
    const QString shots = qEnvironmentVariable("PELMAR_SCREENSHOTS");
    if (!shots.isEmpty()) {
      QFile::remove(shots + QStringLiteral("/preview-print.pdf"));
      QFile::copy(whole, shots + QStringLiteral("/preview-print.pdf"));
      test::SaveScreenshot(dialog, QStringLiteral("preview-printdialog"));
    }
  }
  // PrintNow wrote the settings; a new dialog reads them back.
  const cPrintFormat stored = ReadPrintFormat(ReadOptionsFile(p.OptionsFile), false);
  EXPECT_EQ(stored.Remark, "Before the trip");
  THardcopyDlg again(model, all, {1, 2}, {});
  EXPECT_EQ(again.RemarkEdt()->text(), "Before the trip");
  EXPECT_TRUE(again.SelectionRdo()->isEnabled());
  EXPECT_EQ(again.SelectionRdo()->text(), "Selection (2)");
}

// Outside a metric locale the margins read in inches and are kept in hundredths; "Setup ..."
// opens the system's page setup, and the paper and orientation chosen there change the page.
TEST_F(HardcopyTest, InchMarginsAndThePageSetup) {
  p.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
  cPreviewModel model(run, false);
  std::vector<int> all(std::size_t(model.RowCount()));
  for (int i = 0; i < model.RowCount(); ++i) all[std::size_t(i)] = i;
  THardcopyDlg dialog(model, all, {}, {});
  EXPECT_EQ(dialog.MarginSpn(0)->text(), "1.00") << "the default of 100 hundredths, shown in inches";
  EXPECT_EQ(dialog.Format().TopMargin, 100);
  dialog.MarginSpn(0)->setValue(0.5);
  dialog.MarginSpn(4)->setValue(0.07);
  EXPECT_EQ(dialog.Format().TopMargin, 50);
  EXPECT_EQ(dialog.Format().Spacing, 7);
  const int portraitPages = dialog.PageCount();

  // The setup dialog comes up for the dialog's printer; Cancel there changes nothing.
  bool seen = false;
  QTimer::singleShot(50, &dialog, [&] {
    auto *setup = qobject_cast<QPageSetupDialog *>(QApplication::activeModalWidget());
    if (!setup) return;
    seen = true;
    setup->reject();
  });
  QTest::mouseClick(dialog.SetupBtn(), Qt::LeftButton);
  EXPECT_TRUE(seen) << "Setup ... opens the page setup";
  EXPECT_FALSE(dialog.Landscape());
  EXPECT_EQ(dialog.PageCount(), portraitPages);

  // What the setup chose: A5 across gives fewer rows a page, so more pages.
  QPrinter chosen;
  chosen.setOutputFormat(QPrinter::PdfFormat);
  chosen.setPageSize(QPageSize(QPageSize::A5));
  chosen.setPageOrientation(QPageLayout::Landscape);
  dialog.TakeSetup(chosen);
  EXPECT_TRUE(dialog.Landscape());
  EXPECT_EQ(dialog.PaperLbl()->text(), "A5");
  EXPECT_GT(dialog.PageCount(), portraitPages);
  const QString pdf = dir.file(QStringLiteral("a5.pdf"));
  EXPECT_EQ(dialog.PrintNow(pdf), "");
  EXPECT_EQ(PdfPages(pdf), dialog.PageCount());
  // Written in hundredths of an inch, read back as such.
  const cPrintFormat stored = ReadPrintFormat(ReadOptionsFile(p.OptionsFile), false);
  EXPECT_EQ(stored.TopMargin, 50);
  EXPECT_EQ(stored.Spacing, 7);
  EXPECT_EQ(stored.Orientation, 1);
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
  EXPECT_TRUE(test::SaveScreenshot(dialog, "preview-printdialog-inches-x" + scale));
}

}  // namespace
}  // namespace pelmar
