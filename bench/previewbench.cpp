// The preview model over a large generated run: how long it takes to build its rows, to filter
// and to re-sort them, and how much memory the preview adds per row beyond the run's own lists.
//
// usage: pelmar6-previewbench [--pairs N] [--dirs N]
// Prints one line per step with its time in milliseconds, then the preview's bytes per row.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

#include "engine/preview/previewmodel.h"
#include "engine/preview/previewsort.h"
#include "engine/run/run.h"
#include "engine/run/runui.h"
#include "engine/search/sortgroup.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// A user interface that answers nothing: the model asks no questions.
class cSilentUi final : public cRunUi {
 public:
  // Every dialog is answered with Ok, an interruption moves on to the next file, key and login
  // prompts are refused, and all progress and info calls are ignored.
  int MessageDialog(const cDialogRequest &) override { return kAnswerOk; }
  void TimedError(const cTimedErrorRequest &) override {}
  int ShowPreview(cRun &) override { return kAnswerOk; }
  int ShowConflictList(eConflictList, cRun &) override { return kAnswerOk; }
  int ShowInterruption(const cInterruptionRequest &) override { return kDecisionNextFile; }
  bool AskKey(const QString &, QString &, cKeyTestFile *) override { return false; }
  bool AskLogin(const QString &, QString &, QString &) override { return false; }
  void InfoOpen(const QString &, bool) override {}
  void InfoProgress(std::int64_t, std::int64_t) override {}
  void InfoExtra(const QString &) override {}
  void InfoClose() override {}
  void ProgressOpen(eProgressMode) override {}
  void ProgressFiles(const cFilePairView &) override {}
  void ProgressBytes(std::int64_t, std::int64_t) override {}
  void ProgressQuestionMark(bool) override {}
  void ProgressRedLabel(const QString &) override {}
  QString ProgressClose() override { return {}; }
  void EventMessage(eRunEvent, const QString &, bool) override {}
  bool ShowSummary(const QStringList &, bool) override { return false; }
  void PlaySound(const QString &, bool) override {}
  void Beep() override {}
  void ProcessMessages() override {}
  void SetTrayCancelEnabled(bool) override {}
  bool ShiftHeld() override { return false; }
  void Sleep(int) override {}
};

// The resident memory of the process in bytes (/proc/self/statm).
qint64 Resident() {
  // The second field of statm is the resident page count, multiplied here by a fixed 4096-byte
  // page. For example, "25000 1200 …" gives 4,915,200. An unreadable file or a short line gives 0.
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toLongLong() * 4096 : 0;
}

}  // namespace
}  // namespace pelmar

int main(int argc, char **argv) {
  using namespace pelmar;
  QCoreApplication app(argc, argv);
  // The defaults give 100 pairs per folder.
  int pairs = 100000, dirs = 1000;
  const QStringList args = app.arguments();
  // Arguments are read as flag and value pairs. Unknown flags are skipped along with their value,
  // a trailing flag that has no value is ignored, and a value that is not a number becomes 0.
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QLatin1String("--pairs")) pairs = args[i + 1].toInt();
    else if (args[i] == QLatin1String("--dirs")) dirs = args[i + 1].toInt();
  }
  QTextStream out(stdout);
  cParameters p;
  p.SetProfileDefaults();
  // The C locale, so that the run's own sort and grouping do not depend on the machine's locale.
  p.Locale = QLocale::c();
  p.RunSrcDrive = QStringLiteral("/src");
  p.RunDestDrive = QStringLiteral("/dest");
  // 1 << 40 bytes (1 TiB) of free space on both sides.
  p.SrcFreeSpace = p.DestFreeSpace = 1LL << 40;
  cSilentUi ui;
  cSystemClock clock;
  cProcessEnvironment env;
  cRun run(p, ui, clock, env);
  for (int d = 0; d < dirs; ++d) {
    // Folder numbers are zero-padded to five digits, so d = 42 gives "/data/dir00042/" and every
    // name has the same length.
    p.SrcFolders.Add(QStringLiteral("/data/dir%1/").arg(d, 5, 10, QLatin1Char('0')));
    p.DestFolders.Add(QStringLiteral("/backup/data/dir%1/").arg(d, 5, 10, QLatin1Char('0')));
  }
  // Pair i takes categories[i % 4], and every ninth pair also carries kSizeDifference. For
  // example, i = 9 is Skip with a size difference, and i = 18 is Delete with one.
  const std::uint16_t categories[] = {kForward, kSkip, kDelete, kBackward};
  for (int i = 0; i < pairs; ++i) {
    cCandidate c;
    // Spreads the pairs round-robin over the folders, so folder 0 holds pairs 0, 1000, 2000, and
    // so on.
    c.FolderIndex = i % dirs;
    c.setName(QStringLiteral("file%1").arg(i), QStringLiteral(".txt"));
    // Each source stamp is 10,000,000 units later than the previous pair's, against one shared
    // destination stamp. The source is always 100 bytes larger than the destination.
    c.SrcInfo = {133000000000000000ULL + std::uint64_t(i) * 10000000ULL, 1000 + i, 0};
    c.DestInfo = {133000000000000000ULL, 900 + i, 0};
    c.Flags = std::uint16_t(categories[i % 4] | kCopyContent | (i % 9 == 0 ? kSizeDifference : 0));
    run.Candidates.push_back(std::move(c));
  }
  QElapsedTimer timer;
  timer.start();
  // The path sort and grouping are timed together, because the run performs them before a preview
  // is shown.
  SortCandidates(run.Candidates, p.SrcFolders.ToStringList(), kSortPath, false, p.Locale);
  run.Groups = BuildGroups(run.Candidates, p.SrcFolders.ToStringList(), {}, kSortPath, true, p.Locale);
  out << "sort and group (the run's own step): " << timer.elapsed() << " ms\n";

  // Resident memory is sampled only around building the model, so the growth covers the preview's
  // own structures.
  const qint64 before = Resident();
  timer.restart();
  cPreviewModel model(run, false);
  const qint64 build = timer.elapsed();
  const qint64 after = Resident();
  out << "preview model built over " << pairs << " pairs: " << build << " ms, " << model.RowCount() << " rows\n";

  timer.restart();
  // With the generated flags, the pairs that are both Delete and size-differing are those with i %
  // 36 == 18, which is 2778 of the default 100000.
  model.SetFilter({kSizeDifference, kDelete});
  out << "filter (Delete with size differences): " << timer.elapsed() << " ms, " << model.RowCount() << " rows\n";
  timer.restart();
  // An empty filter shows every row again.
  model.SetFilter({});
  out << "filter off again: " << timer.elapsed() << " ms\n";
  timer.restart();
  // Folders 0 and 1 hold 100 pairs each by default, and the number printed is the count that
  // SetCategory returns.
  const int changed = model.SetCategory({FolderRow(0), FolderRow(1)}, kSkip);
  out << "category of two folders (" << changed << " pairs) with totals: " << timer.elapsed() << " ms\n";
  timer.restart();
  model.SetSortMode(kSortSize);
  out << "re-sort by size with groups and rows: " << timer.elapsed() << " ms\n";

  timer.restart();
  model.SetSortMode(kSortName);
  out << "re-sort by name with groups and rows: " << timer.elapsed() << " ms\n";

  // The sort alone, the run's collating sort against the preview's ranked one, on copies of
  // the same list, in the C locale and in a collating locale.
  for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates)}) {
    for (const int mode : {int(kSortPath), int(kSortName), int(kSortSize), int(kSortCategory)}) {
      cCandidateList copy = run.Candidates;
      // The list is reversed so that neither sort starts from an already sorted order. copy2 gives
      // ResortCandidates the same input.
      std::reverse(copy.begin(), copy.end());
      cCandidateList copy2 = copy;
      timer.restart();
      SortCandidates(copy, p.SrcFolders.ToStringList(), mode, false, locale);
      const qint64 collating = timer.elapsed();
      timer.restart();
      ResortCandidates(copy2, p.SrcFolders.ToStringList(), mode, false, locale);
      const qint64 ranked = timer.elapsed();
      // Looked up by the mode's value.
      const char *modeNames[] = {"path", "name", "type", "size", "date", "category"};
      out << "sort by " << modeNames[mode] << " in locale " << locale.name()
          << ": collating " << collating << " ms, ranked " << ranked << " ms"
          << (copy.size() == copy2.size() && std::equal(copy.begin(), copy.end(), copy2.begin(),
                                                        [](const cCandidate &a, const cCandidate &b) {
                                                          return a.Name == b.Name && a.FolderIndex == b.FolderIndex;
                                                        })
                  ? ", same order\n"
                  : ", ORDER DIFFERS\n");
    }
  }

  // The row list's capacity (4 bytes per entry) is divided by the current row count, so spare
  // reserve is counted. For example, a capacity of 131072 over 101000 rows gives about 5.2. max(1,
  // …) keeps an empty model from dividing by zero.
  const double rowBytes = double(model.Rows().capacity() * sizeof(std::int32_t)) / double(std::max(1, model.RowCount()));
  // If statm cannot be read, both samples are 0 and the growth prints as 0.0.
  out << "preview rows: " << QString::number(rowBytes, 'f', 1) << " bytes per row (row list capacity); resident growth "
      << "while building: " << QString::number(double(after - before) / double(std::max(1, pairs)), 'f', 1)
      << " bytes per pair\n";
  return 0;
}
