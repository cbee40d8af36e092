// The log's e-mail and printer dialogs (their rules as tables, the widgets on the offscreen
// platform) and the printout of a log, which goes to a PDF file when no printer is installed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "settings/parameters.h"
#include "settings/textcodec.h"
#include "support/qtprinters.h"
#include "support/tempdir.h"
#include "ui/log/logemaildlg.h"
#include "ui/log/logprinterdlg.h"
#include "ui/log/logprinting.h"
#include "ui/log/logsettingsrules.h"
#include "ui/log/variablemenu.h"
#include "uiapp.h"

namespace pelmar {
namespace {

// A text passes only if every UTF-16 code unit is at most 0xFF, so "Anna Berg" passes and U+65E5
// fails. The rules and the e-mail dialog take it as their test for whether a text can be written.
bool Latin1(const QString &text) {
  for (QChar c : text)
    if (c.unicode() > 0xFF) return false;
  return true;
}

TEST(LogSettingsRules, EvaluateAndInsertions) {
  // A percent-delimited name enables evaluation. A single percent sign, as in "50% off", does not,
  // and neither does "%%" with nothing between the signs.
  EXPECT_TRUE(EvaluateEnabled(QStringLiteral("Log of %DAY%")));
  EXPECT_FALSE(EvaluateEnabled(QStringLiteral("50% off")));
  EXPECT_FALSE(EvaluateEnabled(QStringLiteral("%%")));
  // The lookup knows only DAY, giving "13", and an empty text for any other name.
  const auto value = [](const QString &name) { return name == QLatin1String("DAY") ? QStringLiteral("13") : QString(); };
  // Kind 1 inserts the looked-up value, so "13" with the caret after it at 2. Kinds 0 and 2 insert
  // the name between percent signs. For "%EXTRACT_DRIVE()%" the caret is 15, the length of
  // "%EXTRACT_DRIVE(", so it lands between the parentheses rather than at the end.
  const struct {
    int kind;
    const char *name, *text;
    int caret;
  } cases[] = {
      {0, "DAY", "%DAY%", 5},
      {1, "DAY", "13", 2},
      {2, "EXTRACT_DRIVE()", "%EXTRACT_DRIVE()%", 15},
  };
  for (const auto &c : cases) {
    const cInsertion insertion = VariableInsertion(c.kind, QString::fromLatin1(c.name), value);
    EXPECT_EQ(insertion.Text, QString::fromLatin1(c.text));
    // The name is streamed so that a failing row can be told apart.
    EXPECT_EQ(insertion.Caret, c.caret) << c.name;
  }
}

TEST(LogSettingsRules, UnicodeQuestionLooksAtTheExpandedTexts) {
  cLogEmailForm form;
  form.Subject = QStringLiteral("Log %X%");
  const auto identity = [](const QString &t) { return t; };
  // With the identity expansion, "Log %X%" is all Latin-1, so no question is due. Once %X% expands
  // to U+65E5, the question is due: the check runs on expanded texts, not on the stored ones.
  EXPECT_FALSE(NeedsUnicodeMailQuestion(form, identity, Latin1));
  EXPECT_TRUE(NeedsUnicodeMailQuestion(
      form, [](const QString &t) { return QString(t).replace(QStringLiteral("%X%"), QStringLiteral("\u65e5")); }, Latin1));
  // The password alone, with no variable in it, is enough to bring the question.
  form.SmtpPassword = QStringLiteral("\u65e5");
  EXPECT_TRUE(NeedsUnicodeMailQuestion(form, identity, Latin1));
  // The locale's code set here is UTF-8: every text can be written.
  EXPECT_TRUE(RepresentableInLocale(QStringLiteral("\u65e5\U0001F600")));
}

TEST(LogSettingsRules, PrinterRows) {
  const QStringList printers{QStringLiteral("Office"), QStringLiteral("Lab")};
  // The row is the stored name's index. An unknown or empty name falls back to row 0, and an empty
  // list gives -1, since there is no row to choose.
  EXPECT_EQ(InitialPrinterRow(printers, QStringLiteral("Lab")), 1);
  EXPECT_EQ(InitialPrinterRow(printers, QStringLiteral("Removed")), 0);
  EXPECT_EQ(InitialPrinterRow(printers, QString()), 0);
  EXPECT_EQ(InitialPrinterRow({}, QStringLiteral("Lab")), -1);
}

class LogDialogsTest : public ::testing::Test {
 protected:
  // The user name is set while login is off, so its field and the password field start disabled.
  // The subject holds a variable, so its evaluate button starts enabled.
  LogDialogsTest() {
    test::UiApp();
    cLogParameters &l = p.LogParameters;
    l.Subject = QStringLiteral("Log of %PELMAR_HOST%");
    l.SenderName = QStringLiteral("Pelmar");
    l.SenderAddress = QStringLiteral("pelmar@example.org");
    l.Recipient1Name = QStringLiteral("Anna Berg");
    l.Recipient1Address = QStringLiteral("anna@example.org");
    l.SmtpServer = QStringLiteral("mail.example.org");
    l.SmtpPort = 587;
    l.SmtpLogin = false;
    l.SmtpUserName = QStringLiteral("anna");
  }
  test::cTestDir dir;
  cParameters p;
};

TEST_F(LogDialogsTest, EmailDialogEnablesAndWritesBack) {
  TLogEmailDlg dlg(p);
  EXPECT_EQ(dlg.windowTitle(), "Log: E-Mail");
  EXPECT_TRUE(dlg.EvaluateButton(0)->isEnabled());   // the subject holds a variable
  EXPECT_FALSE(dlg.EvaluateButton(1)->isEnabled());  // the sender's name does not
  EXPECT_FALSE(dlg.Field(10)->isEnabled());          // user name without login
  EXPECT_FALSE(dlg.Field(11)->isEnabled());
  dlg.LoginChk()->setChecked(true);
  EXPECT_TRUE(dlg.Field(10)->isEnabled());
  EXPECT_TRUE(dlg.Field(11)->isEnabled());

  QStringList evaluated;
  // Evaluation messages are collected here rather than shown, so the test can read them.
  dlg.ShowEvaluation = [&](const QString &message) { evaluated << message; };
  dlg.EvaluateButton(0)->click();
  ASSERT_EQ(evaluated.size(), 1);
  EXPECT_TRUE(evaluated[0].startsWith(QStringLiteral("\"Log of %PELMAR_HOST%\" evaluates to:"))) << evaluated[0].toStdString();
  // The password's evaluation gives its length, never the text.
  dlg.Field(11)->setText(QStringLiteral("s3cret%PELMAR_HOST%"));
  dlg.EvaluateButton(11)->click();
  ASSERT_EQ(evaluated.size(), 2);
  EXPECT_FALSE(evaluated[1].contains(QStringLiteral("s3cret"))) << evaluated[1].toStdString();
  EXPECT_TRUE(evaluated[1].contains(QStringLiteral("It is not shown"))) << evaluated[1].toStdString();

  // A text that cannot be written: the question; No keeps the dialog open and the settings.
  dlg.Representable = Latin1;
  int asked = 0;
  int answer = 7;
  // The answer is counted and returned as set. With 7 the dialog stays visible and nothing is
  // written back. With 6 it closes and stores the fields.
  dlg.AskUnicodeMail = [&] {
    ++asked;
    return answer;
  };
  dlg.Field(3)->setText(QStringLiteral("\u65e5\u672c"));
  dlg.Field(11)->setText(QStringLiteral("pw"));
  // The dialog is shown first so that isVisible tells whether accept closed it.
  dlg.show();
  dlg.accept();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(p.LogParameters.Recipient1Name, "Anna Berg");
  EXPECT_FALSE(p.Modified);
  answer = 6;
  dlg.accept();
  // The question is asked again on each accept, as long as a field still cannot be written.
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(p.LogParameters.Recipient1Name, QStringLiteral("\u65e5\u672c"));
  // Login is stored as on because of the checkbox checked earlier in this test.
  EXPECT_TRUE(p.LogParameters.SmtpLogin);
  EXPECT_EQ(p.LogParameters.SmtpPassword, "pw");
  EXPECT_EQ(p.LogParameters.Subject, "Log of %PELMAR_HOST%");  // stored unexpanded
  EXPECT_TRUE(p.Modified);
}

TEST_F(LogDialogsTest, PrinterDialogSelectsAndStores) {
  // The stored printer is not in the list, so the list opens on row 0.
  p.LogParameters.PrinterName = QStringLiteral("Removed printer");
  TLogPrinterDlg dlg(p, {QStringLiteral("Office"), QStringLiteral("Lab")});
  EXPECT_EQ(dlg.windowTitle(), "Log: Printer");
  EXPECT_EQ(dlg.PrinterList()->currentRow(), 0);
  dlg.PrinterList()->setCurrentRow(1);
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPointSize(11);
  dlg.SetChosenFont(font);
  // The font label reports the chosen point size.
  EXPECT_TRUE(dlg.findChild<QLabel *>(QStringLiteral("FontLbl"))->text().contains(QStringLiteral("11 pt")));
  dlg.accept();
  EXPECT_EQ(p.LogParameters.PrinterName, "Lab");
  EXPECT_EQ(p.LogParameters.PrinterFontName, font.family());
  EXPECT_EQ(p.LogParameters.PrinterFontSize, 11);
  EXPECT_TRUE(p.Modified);
}

TEST_F(LogDialogsTest, Screenshots) {
  TLogEmailDlg email(p);
  EXPECT_TRUE(test::SaveScreenshot(email, QStringLiteral("logemail")));
  TLogPrinterDlg printer(p, {QStringLiteral("Office"), QStringLiteral("Lab (colour)")});
  EXPECT_TRUE(test::SaveScreenshot(printer, QStringLiteral("logprinter")));
}

// Without a printer the printout becomes a PDF file beside the log.
TEST_F(LogDialogsTest, PrintoutWithoutPrinterIsAPdfBesideTheLog) {
  // Where printers exist the printout would go to one, so the PDF outcome cannot be checked.
  if (!InstalledPrinterNames().isEmpty()) GTEST_SKIP() << "this machine has printers";
  const QString log = dir.file(QStringLiteral("Pelmar Log.txt"));
  QStringList lines;
  for (int i = 0; i < 150; ++i) lines << QStringLiteral("  File copied forward:                    /home/anna/f%1.txt").arg(i);
  {
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The 150 lines are written with the program's own line encoding, as a real log would be.
    file.write(EncodeLines(lines));
  }
  // The arguments are the log, a printer name that is not installed, a font and a 9-point size. No
  // failure and a printer name of the log path plus ".pdf" mean the PDF route was taken.
  const cLogPrintOutcome outcome = PrintLogFile({log, QStringLiteral("Gone"), QStringLiteral("DejaVu Sans Mono"), 9});
  EXPECT_EQ(outcome.Failure, QString());
  EXPECT_EQ(outcome.PrinterName, log + QStringLiteral(".pdf"));
  EXPECT_EQ(PrinterForLog(QStringLiteral("Gone"), log), outcome.PrinterName);  // what the information window names
  QFile pdf(outcome.PrinterName);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF"));
  EXPECT_TRUE(bytes.contains("/Title (\xfe\xff") || bytes.contains("Pelmar Log.txt") || bytes.contains("/Title"));
  // When PELMAR_SCREENSHOTS names a folder, the PDF is copied there for inspection. The result of
  // the copy is not checked.
  const QString keep = qEnvironmentVariable("PELMAR_SCREENSHOTS");
  if (!keep.isEmpty()) QFile::copy(outcome.PrinterName, keep + QStringLiteral("/printout.pdf"));

  // A log that cannot be read is a failure.
  const cLogPrintOutcome missing = PrintLogFile({dir.file(QStringLiteral("none.log")), {}, {}, 9});
  EXPECT_FALSE(missing.Failure.isEmpty());
}

}  // namespace
}  // namespace pelmar
