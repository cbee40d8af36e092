// The rules of the CD, DVD and Blu-ray wizard that need no window: its pages, the optical
// drives offered, the drive check, and the three tests of a mounted disc (read the free space,
// write a test file, delete it again) with their texts.
//
// On this desktop a disc is written like any other drive once it is mounted writable (a
// rewritable disc with a UDF file system); there is no packet-writing software to pick, so the
// page that pairs writing programs with their packet-writing tools is not shown, as on the
// newer systems of the original design. A drive is offered when the mount table lists it as an
// optical drive (CD-ROM type); none is offered when no disc is mounted.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace pelmar {

struct cMount;

enum eCdWizardPage : int {
  kCdWelcome,
  kCdSelectDrive,
  kCdPreparations,
  kCdRead,
  kCdWrite,
  kCdDelete,
  kCdResults,
  kCdPageCount
};

// The page captions ("Welcome!", "Select Drive", ...; the results page has none of its own:
// "Results").
QString CdPageCaption(int page);

// The mount points of the optical drives in `mounts`, in the table's order; empty when no disc
// is mounted.
QStringList OpticalDrives(const QList<cMount> &mounts);

// Leaving "Select Drive": the typed drive in drive form and whether its expanded value is a
// valid drive (else BADDRIVE with Expanded).
struct cDriveCheck {
  QString Drive;     // the drive form of the typed text
  QString Expanded;  // its variables expanded
  bool Valid = false;
};
cDriveCheck CheckCdDrive(const QString &typed, const std::function<QString(const QString &)> &expand);

// The outcome of one test: passed, and the line shown on its page (green when passed, red
// otherwise).
struct cDiscTestStep {
  bool Done = false;  // the test was run
  bool Passed = false;
  QString Text;
};

// The name of the test file. It is "Pelmar Test.txt"; when a file of that name is already on
// the disc, it is left alone and the next free name "Pelmar Test 2.txt", "Pelmar Test 3.txt",
// ... is used instead.
QString DiscTestFileName(int attempt);

// The three tests on one drive. Write creates the test file only where no file of its name
// exists (so nothing already on the disc is overwritten), and Delete removes only the file
// Write created; without a created file, Delete fails with "No test file was written.".
class cDiscTester {
 public:
  explicit cDiscTester(QString drive) : m_drive(std::move(drive)) {}
  // "%.3n MB free" (bytes / 1,048,576 with three decimals in the user's locale), or the error
  // text of the drive.
  cDiscTestStep Read();
  // Writes one byte "!" to the test file in the drive's root: "File \"%s\" written.". A file
  // this tester wrote before and did not delete is removed first.
  cDiscTestStep Write();
  // Deletes the test file: "File \"%s\" deleted.".
  cDiscTestStep Delete();
  // The full path of the test file Write created; empty when it created none.
  const QString &TestFile() const { return m_testFile; }

 private:
  QString m_drive;
  QString m_testFile;
};

// The results: "passed" or "failed" per test, and the closing text with the state of the box
// "Set the writer as the destination drive." (ticked only when all three passed).
struct cDiscResults {
  QStringList Verdicts;  // three entries
  QString Text;
  bool AllPassed = false;
};
cDiscResults DiscResults(const cDiscTestStep &read, const cDiscTestStep &write, const cDiscTestStep &remove);

// The drive the wizard hands back when it is confirmed: the tested drive when the box is
// ticked and a drive was chosen, otherwise empty.
QString CdWizardResultDrive(bool confirmed, bool setAsDestination, const QString &drive);

}  // namespace pelmar
