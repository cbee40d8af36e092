// The preview window over real runs: filters and cycling as a person uses them, the Delete key's
// question, Cancel that leaves every file as it was, OK that processes the list as changed,
// plain copies of stored files that vanish with the window; and pictures of a long list.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QDir>
#include <QTimer>
#include <QCheckBox>
#include <QRegularExpression>
#include <QTextDocument>

#include "engine/preview/previewtexts.h"
#include "destinations/ftpservers.h"
#include "engine/search/sortgroup.h"
#include "platform/tempdir.h"
#include "support/runfakes.h"
#include "support/treerun.h"
#include "ui/preview/filetypedlg.h"
#include "ui/preview/listdlg.h"
#include "ui/preview/previewdialogs.h"
#include "uiapp.h"

namespace pelmar {
namespace {

// A run user interface whose preview is the real window, driven by a test script.
class cWindowRunUi final : public test::cScriptedRunUi {
 public:
  std::function<void(TListDlg &)> Script;
  bool PressOk = true;
  QStringList Started;
  QString TempDirSeen;
  int ShowPreview(cRun &run) override {
    Calls << QStringLiteral("ShowPreview");
    test::cRecordingProcessStarter starter(Started, false);
    int answer = kAnswerCancel;
    {
      TListDlg dialog(run, starter, {});
      dialog.show();
      // The keys reach the list only in the active window (under a real display too).
      QApplication::setActiveWindow(&dialog);
      dialog.List()->setFocus();
      QApplication::processEvents();
      if (Script) Script(dialog);
      TempDirSeen = dialog.TempDir();
      QTest::mouseClick(PressOk ? dialog.OkBtn() : dialog.CancelBtn(), Qt::LeftButton);
      answer = dialog.result() == QDialog::Accepted ? kAnswerOk : kAnswerCancel;
    }
    return answer;
  }
};

class ListDlgTest : public test::cTreeRunTest {
 protected:
  ListDlgTest() {
    test::UiApp();
    p.ShowPreview = true;
    p.TouchSrc = true;  // a synchronisation: every category can occur
    p.TouchDest = true;
    p.DeleteFiles.Add(QStringLiteral("*.tmp"));
    WriteAged(Src() + "/Data/new.txt", "newer source", 60);
    WriteAged(Dest() + "/Data/new.txt", "older dest", 7200);
    WriteAged(Src() + "/Data/old.txt", "older source", 7200);
    WriteAged(Dest() + "/Data/old.txt", "newer dest", 60);
    WriteAged(Src() + "/Data/junk.tmp", "junk", 600);
    WriteAged(Dest() + "/Data/junk.tmp", "junk", 600);
    WriteAged(Src() + "/Data/Sub/lonely.txt", "only source", 600);
  }

  static QStringList RowNames(TListDlg &dialog) {
    QStringList out;
    cPreviewModel &m = dialog.Model();
    for (int i = 0; i < m.RowCount(); ++i)
      out << (m.CandidateAt(i) ? m.CandidateAt(i)->fileName() : QStringLiteral("[") + m.GroupAt(i)->Caption + u']');
    return out;
  }
  static int PositionOfName(TListDlg &dialog, const QString &name) {
    for (int i = 0; i < dialog.Model().RowCount(); ++i)
      if (const cCandidate *c = dialog.Model().CandidateAt(i); c && c->fileName() == name) return i;
    return -1;
  }
  static void ClickRow(TListDlg &dialog, int position, int x, Qt::KeyboardModifiers modifiers = {}) {
    QTreeView *list = dialog.List();
    const QRect rect = list->visualRect(list->model()->index(position, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, QPoint(x, rect.center().y()));
  }
  static std::uint16_t Category(TListDlg &dialog, const QString &name) {
    const int at = PositionOfName(dialog, name);
    return at < 0 ? 0 : dialog.Model().CandidateAt(at)->action();
  }
};

TEST_F(ListDlgTest, FiltersCyclingAndTheDeleteKey) {
  cWindowRunUi ui;
  ui.PressOk = false;
  ui.Script = [&ui](TListDlg &dialog) {
    EXPECT_EQ(RowNames(dialog), QStringList({"[... /Data/]", "junk.tmp", "new.txt", "old.txt", "[... /Data/Sub/]", "lonely.txt"}));
    EXPECT_EQ(dialog.CountLbl(kForward)->text(), "2");
    EXPECT_EQ(dialog.CountLbl(kDelete)->text(), "1");
    // Category filters: one button down lists only its pairs; folder rows stay.
    dialog.ToolAction("Filter: Backward")->trigger();
    EXPECT_EQ(RowNames(dialog), QStringList({"[... /Data/]", "old.txt", "[... /Data/Sub/]"}));
    dialog.ToolAction("Filter: Delete")->trigger();
    EXPECT_EQ(RowNames(dialog), QStringList({"[... /Data/]", "junk.tmp", "old.txt", "[... /Data/Sub/]"}));
    dialog.ToolAction("Filter: Backward")->trigger();
    dialog.ToolAction("Filter: Delete")->trigger();
    EXPECT_EQ(RowNames(dialog).size(), 6);
    // A click in the left margin cycles; a source-only pair passes Backward over.
    const int lonely = PositionOfName(dialog, "lonely.txt");
    for (const std::uint16_t expected : {kSkip, kDelete, kForward}) {
      ClickRow(dialog, lonely, 4);
      EXPECT_EQ(Category(dialog, "lonely.txt"), expected);
    }
    EXPECT_EQ(dialog.CountLbl(kForward)->text(), "2");
    // A click on the row itself selects it and changes nothing.
    ClickRow(dialog, PositionOfName(dialog, "new.txt"), 200);
    EXPECT_EQ(Category(dialog, "new.txt"), kForward);
    EXPECT_TRUE(dialog.Enables().RenameBoth);
    // The Delete key asks first: No leaves the pair, Yes marks it.
    ui.AnswersFor[QString()] = {kAnswerNo, kAnswerYes};
    QTest::keyClick(dialog.List(), Qt::Key_Delete);
    EXPECT_EQ(Category(dialog, "new.txt"), kForward);
    QTest::keyClick(dialog.List(), Qt::Key_Delete);
    EXPECT_EQ(Category(dialog, "new.txt"), kDelete);
    EXPECT_EQ(dialog.CountLbl(kDelete)->text(), "2");
    // Insert sets Skip without asking; a double click on a folder row closes it.
    QTest::keyClick(dialog.List(), Qt::Key_Insert);
    EXPECT_EQ(Category(dialog, "new.txt"), kSkip);
    const QRect folder = dialog.List()->visualRect(dialog.List()->model()->index(0, 0));
    QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, folder.center());
    QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, {}, folder.center());
    EXPECT_EQ(RowNames(dialog), QStringList({"[... /Data/]", "[... /Data/Sub/]", "lonely.txt"}));
    // Sorting by category regroups the list.
    dialog.ToolAction("Sort by category")->trigger();
    EXPECT_EQ(RowNames(dialog).first(), "[Forward]");
  };
  const QStringList src = Tree(Src()), dest = Tree(Dest());
  EXPECT_EQ(RunOnce(ui), kRunCanceled) << Log().toStdString();
  int questions = 0;
  for (const cDialogRequest &r : ui.Dialogs) questions += r.text.contains("mark the selected file pair for deletion");
  EXPECT_EQ(questions, 2);
  EXPECT_EQ(Tree(Src()), src);
  EXPECT_EQ(Tree(Dest()), dest);
}

TEST_F(ListDlgTest, CancelLeavesEveryFileUntouched) {
  cWindowRunUi ui;
  ui.PressOk = false;
  ui.AnswerFor[QString()] = kAnswerYes;
  ui.Script = [](TListDlg &dialog) {
    // Everything to Delete, through the folder rows.
    dialog.List()->selectAll();
    QTest::keyClick(dialog.List(), Qt::Key_Delete);
    EXPECT_EQ(dialog.CountLbl(kDelete)->text(), "4");
  };
  const QStringList src = Tree(Src()), dest = Tree(Dest());
  EXPECT_EQ(RunOnce(ui), kRunCanceled);
  EXPECT_EQ(Tree(Src()), src);
  EXPECT_EQ(Tree(Dest()), dest);
  EXPECT_TRUE(Log().contains("CANCELED") || Log().contains("anceled")) << Log().toStdString();
}

TEST_F(ListDlgTest, OkProcessesTheListAsChanged) {
  cWindowRunUi ui;
  ui.Script = [](TListDlg &dialog) {
    // new.txt goes backward after all; the deletion of junk.tmp is skipped.
    ClickRow(dialog, PositionOfName(dialog, "new.txt"), 200);
    QTest::keyClick(dialog.List(), Qt::Key_Delete, Qt::ShiftModifier);
    ClickRow(dialog, PositionOfName(dialog, "junk.tmp"), 200);
    QTest::keyClick(dialog.List(), Qt::Key_Insert);
    EXPECT_EQ(dialog.CountLbl(kBackward)->text(), "2");
  };
  EXPECT_EQ(RunOnce(ui), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Read(Src() + "/Data/new.txt"), "older dest");
  EXPECT_EQ(Read(Src() + "/Data/old.txt"), "newer dest");
  EXPECT_EQ(Read(Dest() + "/Data/Sub/lonely.txt"), "only source");
  EXPECT_EQ(Read(Src() + "/Data/junk.tmp"), "junk");
  EXPECT_EQ(Read(Dest() + "/Data/junk.tmp"), "junk");
}

// Pairs of the delete mask are listed as Delete; sent forward in the preview, the run copies
// them as the rows say: a newer source over the destination, a source-only file into it.
TEST_F(ListDlgTest, PairsMeantForDeletionAreCopiedWhenSentForward) {
  WriteAged(Src() + "/Data/junk.tmp", "junk2", 60);
  WriteAged(Src() + "/Data/keep.tmp", "keep me", 600);
  cWindowRunUi ui;
  // Attributes set on a file that is not there would be retried for as long as Yes is answered.
  ui.AnswerFor[QStringLiteral("ATTRIBUTESNOTCOPIED")] = kAnswerNo;
  ui.Script = [](TListDlg &dialog) {
    const std::int64_t before = dialog.Model().Run().P.BytesToProcess;
    for (const char *name : {"junk.tmp", "keep.tmp"}) {
      ClickRow(dialog, PositionOfName(dialog, name), 200);
      ASSERT_EQ(Category(dialog, name), kDelete) << name;
      QTest::keyClick(dialog.List(), Qt::Key_Insert, Qt::ShiftModifier);
      EXPECT_EQ(Category(dialog, name), kForward) << name;
    }
    EXPECT_EQ(dialog.Model().Run().P.BytesToProcess, before + 5 + 7) << "the transfer counts both copies";
  };
  EXPECT_EQ(RunOnce(ui), kRunSuccess) << Log().toStdString();
  EXPECT_EQ(Read(Dest() + "/Data/junk.tmp"), "junk2");
  EXPECT_EQ(Read(Dest() + "/Data/keep.tmp"), "keep me");
  EXPECT_EQ(Read(Src() + "/Data/keep.tmp"), "keep me");
}

TEST_F(ListDlgTest, CopiesOfStoredFilesLiveInAPrivateFolderThatGoesWithTheWindow) {
  p.DirZlib = true;
  p.TouchSrc = false;
  p.DeleteFiles.Clear();
  QDir(Dest()).removeRecursively();
  QDir().mkpath(Dest());
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();  // the first run stores the destination files compressed
  WriteAged(Src() + "/Data/new.txt", "changed again", 10);
  cWindowRunUi ui;
  ui.PressOk = false;
  QString copy;
  ui.Script = [&](TListDlg &dialog) {
    ClickRow(dialog, PositionOfName(dialog, "new.txt"), 200);
    QTest::keyClick(dialog.List(), Qt::Key_F2, Qt::ControlModifier);  // open the destination only
    ASSERT_EQ(ui.Started.size(), 1) << (ui.Dialogs.empty() ? std::string() : ui.Dialogs.back().text.toStdString());
    copy = ui.Started[0].mid(QStringLiteral("Open ").size());
    EXPECT_TRUE(copy.startsWith(dialog.TempDir() + u'/')) << copy.toStdString();
    EXPECT_EQ(Read(copy), "newer source");  // the plain content, not the stored form
    EXPECT_EQ(QFileInfo(dialog.TempDir()).permissions() & 0x0077, 0) << "the folder is the owner's alone";
  };
  EXPECT_EQ(RunOnce(ui), kRunCanceled);
  ASSERT_FALSE(copy.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(copy));
  EXPECT_FALSE(QFileInfo::exists(ui.TempDirSeen));
}

// Open and Compare on a destination that keeps no plain files of its own: a real Zip archive
// written by a first run, and the project's FTP test server. The destination's file is
// retrieved into the window's private folder and handed over as one argument (its odd name is
// data, never a command), compared byte by byte and through the compare program, and the copies
// vanish with the window.
class ListDlgRemoteTest : public ListDlgTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(ListDlgRemoteTest, OpenAndCompareDestinationFiles) {
  test::cPyFtpServer server;
  const QString kind = QString::fromLatin1(GetParam());
  p.TouchSrc = false;  // a backup: the destination keeps the first run's content
  p.DeleteFiles.Clear();
  p.ProgrammParameters.CompareA = QStringLiteral("/usr/bin/cmp");
  p.ProgrammParameters.CompareB = QStringLiteral("%1 %2");
  QDir(Dest()).removeRecursively();
  QDir().mkpath(Dest());
  // The Zip run works in the instance's temporary folder; so do the window's copies.
  QDir().mkpath(dir.file(QStringLiteral("tmp")));
  cTempDirs temps(dir.file(QStringLiteral("tmp")));
  prepareRun = [&temps](cRun &run) { run.TempDirs = &temps; };
  if (kind == u"zip") {
    p.DestType = kDestZip;
    p.DestZipName = p.RunDestZipName = QStringLiteral("Backup.zip");
  } else {
    if (!server.Start()) GTEST_SKIP() << "pyftpdlib could not start: " << server.Error().toStdString();
    QDir().mkpath(server.Root() + QStringLiteral("/backup"));
    const cFtpConnection c = server.Connection();
    p.DestType = kDestFtp;
    p.DestDrive.clear();
    p.DestDirectory = QStringLiteral("/backup/");
    p.DestServer = c.Host;
    p.FtpPort = std::uint16_t(c.Port);
    p.FtpTimeOut = 10;
    p.FtpPassive = true;
    p.DestUserName = c.UserName;
    p.DestPassword = c.Password;
  }
  const QString odd = QStringLiteral("we'ird $(touch x); name.txt");
  WriteAged(Src() + "/Data/" + odd, "first words!", 600);
  ASSERT_EQ(RunOnce(), kRunSuccess) << Log().toStdString();
  if (kind == u"zip") {
    ASSERT_TRUE(QFileInfo(Dest() + "/Backup.zip").isFile());
  }
  else ASSERT_EQ(test::ReadAll(server.Root() + "/backup/Data/" + odd), "first words!");
  // The same size, other bytes: a Forward pair whose two files compare as different.
  WriteAged(Src() + "/Data/" + odd, "other words!", 10);

  cWindowRunUi ui;
  ui.PressOk = false;
  QString copy;
  ui.Script = [&](TListDlg &dialog) {
    const int row = PositionOfName(dialog, odd);
    ASSERT_GE(row, 0) << RowNames(dialog).join(u',').toStdString();
    ClickRow(dialog, row, 200);
    QTest::keyClick(dialog.List(), Qt::Key_F2, Qt::ControlModifier);  // open the destination only
    ASSERT_EQ(ui.Started.size(), 1) << (ui.Dialogs.empty() ? std::string() : ui.Dialogs.back().text.toStdString());
    copy = ui.Started[0].mid(QStringLiteral("Open ").size());
    EXPECT_TRUE(copy.startsWith(dialog.TempDir() + u'/')) << copy.toStdString();
    EXPECT_EQ(QFileInfo(copy).fileName(), odd) << "the file keeps its own name, whole";
    EXPECT_EQ(Read(copy), "first words!");
    EXPECT_EQ(QFileInfo(dialog.TempDir()).permissions() & 0x0077, 0) << "the folder is the owner's alone";

    // Compare internally reads the destination's file through the archive or the server.
    ASSERT_TRUE(dialog.Enables().CompareInternally);
    const std::size_t before = ui.Dialogs.size();
    QTest::keyClick(dialog.List(), Qt::Key_F8, Qt::ShiftModifier);
    ASSERT_EQ(ui.Dialogs.size(), before + 1);
    EXPECT_TRUE(ui.Dialogs.back().text.endsWith("\r\rare NOT identical.")) << ui.Dialogs.back().text.toStdString();

    // Compare externally: the program gets the source file and a plain copy, one argument each.
    ASSERT_TRUE(dialog.Enables().CompareExternally);
    QTest::keyClick(dialog.List(), Qt::Key_F8);
    ASSERT_EQ(ui.Started.size(), 2);
    const QStringList call = ui.Started[1].mid(QStringLiteral("Start ").size()).split(u'|');
    ASSERT_EQ(call.size(), 3) << ui.Started[1].toStdString();
    EXPECT_EQ(call[0], "/usr/bin/cmp");
    EXPECT_EQ(call[1], Src() + "/Data/" + odd);
    EXPECT_TRUE(call[2].startsWith(dialog.TempDir() + u'/')) << call[2].toStdString();
    EXPECT_EQ(Read(call[2]), "first words!");
  };
  EXPECT_EQ(RunOnce(ui), kRunCanceled);
  ASSERT_FALSE(copy.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(copy));
  EXPECT_FALSE(QFileInfo::exists(ui.TempDirSeen));
  EXPECT_FALSE(QFileInfo::exists(Src() + "/Data/x")) << "a name is never run as a command";
  EXPECT_TRUE(copy.startsWith(dir.file(QStringLiteral("tmp")))) << "inside the instance's temporary folder";
}

INSTANTIATE_TEST_SUITE_P(Destinations, ListDlgRemoteTest, ::testing::Values("zip", "ftp"));

// Answers the next modal rename dialog with `name`, as soon as it is up (for at most 10 s).
void AnswerRename(QWidget *owner, const QString &name, int tries = 200) {
  QTimer::singleShot(50, owner, [owner, name, tries] {
    auto *dialog = owner->findChild<TFileNameInputDlg *>();
    if (!dialog || !dialog->isVisible()) {
      if (tries > 0) AnswerRename(owner, name, tries - 1);
      else ADD_FAILURE() << "no rename dialog came up";
      return;
    }
    dialog->NameEdt()->setText(name);
    dialog->accept();
  });
}

TEST_F(ListDlgTest, RenamingOnBothSidesOnDiskAndTheRunGoesOnWithTheNewName) {
  cWindowRunUi ui;
  ui.Script = [&](TListDlg &dialog) {
    ClickRow(dialog, PositionOfName(dialog, "new.txt"), 200);
    AnswerRename(&dialog, QStringLiteral("renamed.txt"));
    QTest::keyClick(dialog.List(), Qt::Key_F6);
    EXPECT_EQ(PositionOfName(dialog, "new.txt"), -1);
    ASSERT_GE(PositionOfName(dialog, "renamed.txt"), 0);
    EXPECT_EQ(dialog.Model().CandidateAt(dialog.List()->currentIndex().row())->fileName(), "renamed.txt");
    // A name that a listed pair of the directory has: stopped with a message, nothing renamed.
    QApplication::setActiveWindow(&dialog);
    dialog.List()->setFocus();
    AnswerRename(&dialog, QStringLiteral("old.txt"));
    QTest::keyClick(dialog.List(), Qt::Key_F6);
    ASSERT_FALSE(ui.Dialogs.empty()) << ui.Calls.join('\n').toStdString();
    EXPECT_TRUE(ui.Dialogs.back().text.startsWith("There already is a file pair")) << ui.Dialogs.back().text.toStdString();
    EXPECT_EQ(dialog.List()->selectionModel()->selectedRows().size(), 2);
  };
  EXPECT_EQ(RunOnce(ui), kRunSuccess) << Log().toStdString();
  EXPECT_FALSE(QFile::exists(Src() + "/Data/new.txt"));
  EXPECT_FALSE(QFile::exists(Dest() + "/Data/new.txt"));
  // Renamed on both sides, then copied forward under the new name.
  EXPECT_EQ(Read(Src() + "/Data/renamed.txt"), "newer source");
  EXPECT_EQ(Read(Dest() + "/Data/renamed.txt"), "newer source");
  EXPECT_EQ(Read(Src() + "/Data/old.txt"), "newer dest");
}

// Answers the next modal dialog of type T below `owner` with `answer`, once it is up.
template <typename T>
void AnswerDialog(QWidget *owner, std::function<void(T *)> answer, int tries = 200) {
  QTimer::singleShot(50, owner, [owner, answer, tries] {
    auto *dialog = owner->findChild<T *>();
    if (!dialog || !dialog->isVisible()) {
      if (tries > 0) AnswerDialog<T>(owner, answer, tries - 1);
      else ADD_FAILURE() << "the dialog did not come up";
      return;
    }
    answer(dialog);
  });
}

// Two single-side pairs of one directory with the same content and stamp: "Rename source like
// destination" merges them, and the follow-up question compares the merged pair's contents
// from its own button before it takes the pair out of the preview.
TEST_F(ListDlgTest, MergedIdenticalPairCanBeComparedFromTheRemoveQuestion) {
  WriteAged(Src() + "/Data/Sub/photo-a.jpg", "same picture", 900);
  WriteAged(Dest() + "/Data/Sub/photo-b.jpg", "same picture", 900);
  cWindowRunUi ui;
  ui.PressOk = false;
  ui.AnswerFor[QStringLiteral("DORENAME")] = kAnswerYes;
  bool asked = false;
  ui.Script = [&](TListDlg &dialog) {
    ClickRow(dialog, PositionOfName(dialog, "photo-a.jpg"), 200);
    ClickRow(dialog, PositionOfName(dialog, "photo-b.jpg"), 200, Qt::ControlModifier);
    ASSERT_TRUE(dialog.Enables().RenameSourceLikeDestination);
    AnswerDialog<TListRemoveDlg>(&dialog, [&](TListRemoveDlg *question) {
      asked = true;
      EXPECT_TRUE(question->windowTitle().startsWith("Rename - "));
      EXPECT_TRUE(question->CompareInternallyBtn()->isEnabled());
      // No compare program is set: the external comparison stays off, as in the preview.
      EXPECT_FALSE(question->CompareExternallyBtn()->isEnabled());
      QTest::mouseClick(question->CompareInternallyBtn(), Qt::LeftButton);
      EXPECT_TRUE(question->CompareInternallyBtn()->isEnabled()) << "enabled again after the comparison";
      QTest::mouseClick(question->YesBtn(), Qt::LeftButton);
    });
    QTest::keyClick(dialog.List(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(asked);
    EXPECT_EQ(PositionOfName(dialog, "photo-a.jpg"), -1);
    EXPECT_EQ(PositionOfName(dialog, "photo-b.jpg"), -1) << "Yes takes the merged pair out of the preview";
  };
  EXPECT_EQ(RunOnce(ui), kRunCanceled);
  ASSERT_FALSE(ui.Dialogs.empty());
  QString compared;
  for (const cDialogRequest &d : ui.Dialogs)
    if (d.text.startsWith("Files")) compared = d.text;
  EXPECT_EQ(compared, "Files\r\r" + Src() + "/Data/Sub/photo-b.jpg\r\rand\r\r" + Dest() +
                          "/Data/Sub/photo-b.jpg\r\rare identical.");
  // The source file now has the destination's name; nothing else changed.
  EXPECT_FALSE(QFile::exists(Src() + "/Data/Sub/photo-a.jpg"));
  EXPECT_EQ(Read(Src() + "/Data/Sub/photo-b.jpg"), "same picture");
}

TEST_F(ListDlgTest, IdentifyFileTypeExcludesTheTypeAndSkipsItsPairs) {
  cWindowRunUi ui;
  ui.PressOk = false;
  p.ExcludeFiles.Clear();
  QStringList listed;
  ui.Script = [&](TListDlg &dialog) {
    ClickRow(dialog, PositionOfName(dialog, "old.txt"), 200);
    AnswerDialog<TFileTypeDlg>(&dialog, [&dialog, &listed](TFileTypeDlg *type) {
      EXPECT_TRUE(type->TypeLbl()->text().startsWith("The type of files with the extension \".txt\" is"));
      // After "Yes, as type" the current list follows.
      AnswerDialog<TCurrentListDlg>(&dialog, [&listed](TCurrentListDlg *list) {
        listed = list->Entries();
        list->accept();
      });
      for (QPushButton *button : type->findChildren<QPushButton *>())
        if (button->text() == "Yes, as type") button->click();
    });
    QTest::keyClick(dialog.List(), Qt::Key_F9);
    for (const char *name : {"new.txt", "old.txt", "lonely.txt"}) EXPECT_EQ(Category(dialog, name), kSkip) << name;
    EXPECT_EQ(Category(dialog, "junk.tmp"), kDelete);
  };
  EXPECT_EQ(RunOnce(ui), kRunCanceled);
  EXPECT_EQ(listed, QStringList{"*.txt"});
  EXPECT_TRUE(p.ExcludeFiles.Contains(QStringLiteral("*.txt")));
  EXPECT_TRUE(p.Modified);
}

TEST_F(ListDlgTest, ShortcutsLinkTheFilesWithoutACommandLine) {
  cWindowRunUi ui;
  ui.PressOk = false;
  const QString desktop = dir.file(QStringLiteral("Desktop"));
  ui.Script = [&](TListDlg &dialog) {
    ClickRow(dialog, PositionOfName(dialog, "lonely.txt"), 200);
    dialog.CreateShortcuts(true, true, desktop);
  };
  EXPECT_EQ(RunOnce(ui), kRunCanceled);
  // Only the source file exists: one shortcut, named after its directory and name.
  const QStringList made = QDir(desktop).entryList(QDir::Files);
  QString expected = Src() + QStringLiteral("/Data/Sub/");
  expected.replace(u'/', u'_');
  expected += QStringLiteral("lonely.txt.desktop");
  ASSERT_EQ(made, QStringList{expected});
  const QString entry = QString::fromUtf8(Read(desktop + u'/' + expected));
  EXPECT_TRUE(entry.contains("Type=Link\n")) << entry.toStdString();
  EXPECT_TRUE(entry.contains("URL=file://" + Src() + "/Data/Sub/lonely.txt")) << entry.toStdString();
  EXPECT_FALSE(entry.contains("Exec=")) << entry.toStdString();
}

// The plain text of a label's rich text, and of only its visible parts.
QString PlainText(const QString &html) {
  QTextDocument document;
  document.setHtml(html);
  return document.toPlainText();
}
QString VisibleText(QString html) {
  static const QRegularExpression hidden(QStringLiteral("<span style=\"white-space:pre; color:transparent\">[^<]*</span>"));
  return PlainText(html.remove(hidden));
}

TEST(PreviewDialogs, RenameCountsCurrentListAndComparedNames) {
  test::UiApp();
  TFileNameInputDlg rename(QStringLiteral("Rename"), QStringLiteral("a.txt"), QStringLiteral("/src/Data/"),
                           QStringLiteral("/dest/B/Data/"), {});
  EXPECT_EQ(rename.SourceCountLbl()->text(), "15");
  EXPECT_EQ(rename.DestinationCountLbl()->text(), "18");
  rename.NameEdt()->clear();
  EXPECT_FALSE(rename.OkBtn()->isEnabled());
  rename.NameEdt()->setText(QStringLiteral("longer name.txt"));
  EXPECT_EQ(rename.SourceCountLbl()->text(), "25");
  EXPECT_TRUE(rename.OkBtn()->isEnabled());
  TFileNameInputDlg archive(QStringLiteral("Rename"), QStringLiteral("a.txt"), QStringLiteral("/src/"), {}, {});
  EXPECT_EQ(archive.DestinationCountLbl()->text(), "");

  TCurrentListDlg list(QStringLiteral("Current List"), QStringLiteral("1 directory added."),
                       QStringLiteral("Current list of directories to be searched:"), {"/A/", "/B/", "/C/"}, {});
  EXPECT_FALSE(list.RemoveBtn()->isEnabled());
  list.List()->item(1)->setSelected(true);
  EXPECT_TRUE(list.RemoveBtn()->isEnabled());
  QTest::keyClick(&list, Qt::Key_Delete);
  EXPECT_EQ(list.Entries(), QStringList({"/A/", "/C/"}));

  int prefix = 0, suffix = 0;
  CommonEnds(QStringLiteral("/Data/Report 2024.odt"), QStringLiteral("/Data/Report 2025.odt"), prefix, suffix);
  EXPECT_EQ(prefix, 16);
  EXPECT_EQ(suffix, 4);
  CommonEnds(QStringLiteral("abc"), QStringLiteral("abcabc"), prefix, suffix);  // the ends never overlap
  EXPECT_EQ(prefix + suffix, 3);
  TCompareNamesDlg names(QStringLiteral("Show/Compare Names"), QStringLiteral("File 1"), QStringLiteral("a<b>.txt"),
                         QStringLiteral("File 2"), QStringLiteral("a<c>.txt"), true, false, {}, {});
  EXPECT_EQ(PlainText(names.NameLbl(0)->text()), "a<b>.txt") << "names are text, never markup";
  TCompareNamesDlg reports(QStringLiteral("Show/Compare Names"), QStringLiteral("Source directory 1"),
                           QStringLiteral("/Data/Report  2024/"), QStringLiteral("Source directory 2"),
                           QStringLiteral("/Data/Report  2025 final/"), true, true, {}, {});
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
  EXPECT_TRUE(test::SaveScreenshot(rename, "preview-rename-x" + scale));
  EXPECT_TRUE(test::SaveScreenshot(list, "preview-currentlist-x" + scale));
  EXPECT_TRUE(test::SaveScreenshot(names, "preview-comparenames-x" + scale));
  EXPECT_TRUE(test::SaveScreenshot(reports, "preview-comparenames-right-x" + scale));
  reports.RightAlignedChk()->setChecked(false);
  reports.CourierChk()->setChecked(true);
  EXPECT_TRUE(test::SaveScreenshot(reports, "preview-comparenames-left-courier-x" + scale));
  TListUncopyDlg uncopy(QStringLiteral("Rename - a.pelmar - Quindrel Pelmar 6"), {[] {}, [] {}, {}, {}});
  EXPECT_TRUE(test::SaveScreenshot(uncopy, "preview-listuncopy-x" + scale));
}

TEST(PreviewDialogs, ComparedNamesKeepTheirTextAndMarkTheFirstOrLastDifference) {
  test::UiApp();
  struct cCase {
    const char *A, *B;
    bool Right;
    const char *MarkBeforeA;  // the invisible text in front of the mark of name A
    const char *Mark;
    const char *MarkAfterA;  // the invisible text after it
  };
  const cCase cases[] = {
      // Left-aligned: "<" after the common beginning, under the first differing character.
      {"/Data/Report 2024.odt", "/Data/Report 2025.odt", false, "/Data/Report 202", "<", ""},
      // Right-aligned: ">" before the common end, under the last differing character.
      {"/Data/Report 2024.odt", "/Data/Report 2025.odt", true, "", ">", ".odt"},
      // One name is the beginning of the other: the mark stands just after the shorter.
      {"notes", "notes.bak", false, "notes", "<", ""},
      // Markup in a name stays text, in the name and in the invisible part of the mark line.
      {"a<b>&c", "a<x>&c", false, "a<", "<", ""},
      {"a<b>&c", "a<x>&c", true, "", ">", ">&c"},
  };
  for (const cCase &c : cases) {
    SCOPED_TRACE(std::string(c.A) + " / " + c.B + (c.Right ? " right" : " left"));
    const QString a = QString::fromUtf8(c.A), b = QString::fromUtf8(c.B);
    int prefix = 0, suffix = 0;
    CommonEnds(a, b, prefix, suffix);
    const cComparedName texts = CompareNameTexts(a, prefix, suffix, c.Right);
    EXPECT_EQ(PlainText(texts.Name), a) << "the name is shown whole, nothing inserted";
    EXPECT_EQ(VisibleText(texts.Marks), QString::fromUtf8(c.Mark));
    EXPECT_EQ(PlainText(texts.Marks), QString::fromUtf8(c.MarkBeforeA) + c.Mark + QString::fromUtf8(c.MarkAfterA));
  }
  // The dialog: the mark line follows the Right-aligned check box; identical names get none.
  TCompareNamesDlg names(QStringLiteral("Show/Compare Names"), QStringLiteral("File 1"), QStringLiteral("ab1.txt"),
                         QStringLiteral("File 2"), QStringLiteral("ab2.txt"), true, false, {}, {});
  EXPECT_EQ(VisibleText(names.MarkLbl(0)->text()), "<");
  EXPECT_EQ(names.MarkLbl(0)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  names.RightAlignedChk()->setChecked(true);
  EXPECT_EQ(VisibleText(names.MarkLbl(1)->text()), ">");
  EXPECT_EQ(names.MarkLbl(1)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  TCompareNamesDlg same(QStringLiteral("Show/Compare Names"), QStringLiteral("File 1"), QStringLiteral("a.txt"),
                        QStringLiteral("File 2"), QStringLiteral("a.txt"), true, false, {}, {});
  EXPECT_TRUE(same.MarkLbl(0)->text().isEmpty());
}

TEST(PreviewDialogs, MergeQuestionsCompareThroughThePreviewAndAnswerYesOrNo) {
  test::UiApp();
  int internally = 0, externally = 0;
  bool externalAllowed = false;
  bool enabledWhileRunning = true;
  TListRemoveDlg *dialogSeen = nullptr;
  cMergeCompare compare{[&] {
                          ++internally;
                          enabledWhileRunning = dialogSeen->CompareInternallyBtn()->isEnabled() ||
                                                dialogSeen->CompareExternallyBtn()->isEnabled();
                        },
                        [&] { ++externally; }, [] { return true; }, [&] { return externalAllowed; }};
  TListRemoveDlg remove(QStringLiteral("Rename"), compare);
  dialogSeen = &remove;
  EXPECT_TRUE(remove.CompareInternallyBtn()->isEnabled());
  EXPECT_FALSE(remove.CompareExternallyBtn()->isEnabled()) << "enabled like the preview's command";
  QTest::mouseClick(remove.CompareInternallyBtn(), Qt::LeftButton);
  EXPECT_EQ(internally, 1);
  EXPECT_FALSE(enabledWhileRunning) << "both buttons are off while a comparison runs";
  EXPECT_TRUE(remove.CompareInternallyBtn()->isEnabled());
  externalAllowed = true;
  QTest::mouseClick(remove.CompareInternallyBtn(), Qt::LeftButton);
  EXPECT_TRUE(remove.CompareExternallyBtn()->isEnabled()) << "the rule is asked again after each comparison";
  QTest::mouseClick(remove.CompareExternallyBtn(), Qt::LeftButton);
  EXPECT_EQ(externally, 1);
  QTimer::singleShot(0, &remove, [&remove] { QTest::mouseClick(remove.YesBtn(), Qt::LeftButton); });
  EXPECT_EQ(remove.exec(), QDialog::Accepted);
  TListUncopyDlg uncopy(QStringLiteral("Rename"), compare);
  QTimer::singleShot(0, &uncopy, [&uncopy] { QTest::mouseClick(uncopy.NoBtn(), Qt::LeftButton); });
  EXPECT_EQ(uncopy.exec(), QDialog::Rejected);
}

TEST_F(ListDlgTest, MinimizingThePreviewMinimizesTheApplication) {
  QWidget mainWindow;
  mainWindow.show();
  cWindowRunUi ui;
  ui.PressOk = false;
  ui.Script = [&](TListDlg &dialog) {
    EXPECT_FALSE(mainWindow.isMinimized());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMinimized);
    QApplication::processEvents();
    EXPECT_TRUE(mainWindow.isMinimized());
    dialog.setWindowState(dialog.windowState() & ~Qt::WindowMinimized);
  };
  EXPECT_EQ(RunOnce(ui), kRunCanceled);
}

// Pictures of a long list (PELMAR_SCREENSHOTS names the folder): every filter and both displays.
TEST_F(ListDlgTest, PicturesOfAThousandsRowList) {
  test::cScriptedRunUi ui;
  cRun run(p, ui, clock, env);
  p.Locale = QLocale(QLocale::English, QLocale::UnitedStates);
  p.RunSrcDrive = QStringLiteral("/home/anna");
  p.RunDestDrive = QStringLiteral("/media/anna/BACKUP");
  p.SrcFreeSpace = 5LL << 30;
  p.DestFreeSpace = 300LL << 20;
  for (int d = 0; d < 40; ++d) {
    p.SrcFolders.Add(QStringLiteral("/Documents/Project %1/Reports/").arg(d));
    p.DestFolders.Add(QStringLiteral("/Backup/Documents/Project %1/Reports/").arg(d));
  }
  const std::uint16_t categories[] = {kForward, kSkip, kDelete, kBackward};
  const std::uint64_t base = FileTimeFromFields(QDate(2026, 11, 30), QTime(9, 15, 0));
  for (int i = 0; i < 4000; ++i) {
    cCandidate c;
    c.FolderIndex = i / 100;
    c.setName(QStringLiteral("Quarterly report %1").arg(i, 4, 10, QLatin1Char('0')), i % 3 ? QStringLiteral(".odt") : QStringLiteral(".pdf"));
    std::uint16_t category = categories[i % 4];
    c.SrcInfo = {base + std::uint64_t(i) * 600000000ULL, 1000 + i * 731LL, 0};
    if (category != kForward || i % 3) c.DestInfo = {base - std::uint64_t(i) * 600000000ULL, 900 + i * 517LL, 0};
    if (!c.DestInfo.exists() && category == kBackward) category = kSkip;
    c.Flags = std::uint16_t(category | kCopyContent | (i % 7 == 0 ? kSizeDifference : 0) | (i % 11 == 0 ? kDoubleModification : 0));
    run.Candidates.push_back(c);
  }
  SortCandidates(run.Candidates, p.SrcFolders.ToStringList(), kSortPath, false, p.Locale);
  run.Groups = BuildGroups(run.Candidates, p.SrcFolders.ToStringList(), QStringLiteral("/Documents"), kSortPath, true, p.Locale);
  test::cRecordingProcessStarter starter(ui.Calls, false);
  TListDlg dialog(run, starter, {}, nullptr);
  dialog.resize(1100, 640);
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1");
  EXPECT_TRUE(test::SaveScreenshot(dialog, "preview-twoline-x" + scale));
  dialog.List()->selectionModel()->select(dialog.List()->model()->index(3, 0), QItemSelectionModel::Select);
  dialog.ToolAction("Display one-line")->trigger();
  EXPECT_TRUE(test::SaveScreenshot(dialog, "preview-oneline-x" + scale));
  dialog.ToolAction("Filter: Delete")->trigger();
  dialog.ToolAction("Filter: Size differences")->trigger();
  EXPECT_TRUE(test::SaveScreenshot(dialog, "preview-filtered-x" + scale));
  dialog.ToolAction("Filter: Delete")->trigger();
  dialog.ToolAction("Filter: Size differences")->trigger();
  dialog.ToolAction("Sort by size")->trigger();
  EXPECT_TRUE(test::SaveScreenshot(dialog, "preview-bysize-x" + scale));
  EXPECT_GT(dialog.Model().RowCount(), 4000);
}

}  // namespace
}  // namespace pelmar
