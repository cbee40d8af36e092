#include "console/previewcommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>
#include <functional>

#include "console/clicommands.h"
#include "console/consolerunui.h"
#include "console/previewprint.h"
#include "engine/preview/previewmodel.h"
#include "engine/reports/showreport.h"
#include "engine/run/executerun.h"
#include "engine/run/run.h"
#include "engine/run/startrun.h"
#include "platform/clock.h"
#include "platform/dirsep.h"
#include "platform/tempdir.h"
#include "settings/effectivedestination.h"
#include "platform/environment.h"
#include "settings/commandline.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "settings/startup.h"

namespace pelmar {
namespace {

struct cPreviewArguments {
  QString file;
  QStringList switches;
  bool yes = false;
  bool json = false;
};

bool Parse(const QStringList &arguments, cPreviewArguments &a) {
  for (const QString &argument : arguments) {
    if (argument == QLatin1String("--yes")) a.yes = true;
    else if (argument == QLatin1String("--json")) a.json = true;
    else if (IsKnownSwitch(argument)) a.switches << argument;
    else if (argument.startsWith(QStringLiteral("--")) || !a.file.isEmpty() || argument.isEmpty()) return false;
    else a.file = argument;
  }
  return !a.file.isEmpty();
}

// Where the generation that the run writes into ("Grandson" after the rotation) is now: the
// rotation renames Father to Grandfather, Son to Father, Grandson to Son and Grandfather to
// Grandson, each only when its target is free. Returns the present name of what ends up as
// Grandson, or empty when the run starts a new Grandson. `exists` tells which names exist now.
QString GenerationAfterRotation(const std::function<bool(const QString &)> &exists) {
  QMap<QString, QString> at;  // name after the renames so far -> name now
  for (const char *word : {"Grandson", "Son", "Father", "Grandfather"})
    if (exists(QString::fromLatin1(word))) at.insert(QString::fromLatin1(word), QString::fromLatin1(word));
  const std::pair<const char *, const char *> renames[] = {
      {"Father", "Grandfather"}, {"Son", "Father"}, {"Grandson", "Son"}, {"Grandfather", "Grandson"}};
  for (const auto &[from, to] : renames) {
    const QString f = QString::fromLatin1(from), t = QString::fromLatin1(to);
    if (at.contains(f) && !at.contains(t)) at.insert(t, at.take(f));
  }
  return at.value(QStringLiteral("Grandson"));
}

// A dry run never rotates: just before the run computes its destination, the rotation is
// replaced by the generation it would write into, as a fixed destination. Where the run would
// start a new generation, the dry run looks at an empty place in its own temporary folder.
cGenerationNote FixGeneration(cRun &run) {
  cParameters &p = run.P;
  cGenerationNote note;
  if (p.Variation != kVariationGenerations || p.DestType == kDestFtp) return note;
  note.Rotates = true;
  const QString base = joinDrive(p.RunDestDrive, p.RunDestDirectory);
  const bool intoArchiveName = p.DestType == kDestZip && p.ZipAddVariation;
  const QString extension = intoArchiveName ? ArchiveExtension(p.RunDestZipName) : QString();
  const QString stem = intoArchiveName ? p.RunDestZipName.left(p.RunDestZipName.size() - extension.size()) + u' ' : QString();
  auto place = [&](const QString &word) { return base + stem + word + extension; };
  // Only an absolute base is rotated (as the run does); otherwise Grandson is used as it is.
  QString now = QStringLiteral("Grandson");
  if (base.startsWith(QChar(kDirSep)))
    now = GenerationAfterRotation([&](const QString &word) { return QFileInfo::exists(place(word)); });
  p.Variation = kVariationFixed;
  if (!now.isEmpty()) {
    note.Now = place(now);
    if (intoArchiveName) p.RunDestZipName = stem + now + extension;
    else p.RunDestDirectory = p.RunDestDirectory + now + QChar(kDirSep);
    return note;
  }
  // A new generation: an empty place of the same name in the dry run's temporary folder.
  QString empty = QDir::tempPath();
  if (run.TempDirs) {
    if (auto instance = run.TempDirs->GetInstanceTempDir(true)) empty = *instance;
  }
  empty += QStringLiteral("/new-generation");
  QDir().mkpath(empty);
  p.RunDestDrive = empty;
  p.RunDestDirectory = QString(QChar(kDirSep));
  if (intoArchiveName) p.RunDestZipName = stem + QStringLiteral("Grandson") + extension;
  else p.RunDestDirectory += QStringLiteral("Grandson") + QChar(kDirSep);
  return note;
}

// The run lists live from before the run to its end, as in a real run.
void ClearRunLists(cParameters &p) {
  p.PropertyFolders.Clear();
  p.LeafDestFolders.Clear();
  p.LeafFolders.Clear();
  p.DestFolders.Clear();
  p.SrcFolders.Clear();
}

}  // namespace

int PreviewCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  cPreviewArguments a;
  if (!Parse(arguments, a))
    return FailUsage(err, QStringLiteral("usage: pelmar6-cli preview FILE [/sync|/backup|/restore] [--yes] [--json]"));
  const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(a.file));

  cProcessEnvironment env;
  cSystemClock clock;
  cStartup startup(QStringList(a.switches) << path, QCoreApplication::applicationFilePath(), env);
  startup.Start();
  cParameters p;
  p.Clock = &clock;
  p.Env = &env;
  p.OptionsFile = startup.OptionsFile();
  LoadOptionsSection(p, kOptionsUse);
  cError failure;
  const bool read = ReadFile(p, path, &failure);
  QString refusal;
  if (!read) refusal = QStringLiteral("cannot read %1: %2").arg(path, FailureText(failure));
  else if (p.FileKind == kFileBatch) refusal = QStringLiteral("preview takes a profile, not a batch file: %1").arg(path);
  if (!refusal.isEmpty()) {
    startup.Finish(clock.Now());
    return FailUsage(err, refusal);
  }

  // A dry run: nothing of the run leaves a trace beyond the program's own temporary files.
  p.ShowPreview = true;
  p.LogParameters.Active = false;
  p.DiskEject = false;
  p.DiskFormat = false;
  p.WakeUp = false;
  // A Zip archive is neither merged from nor split to disks.
  p.ZipMerge = false;
  p.ZipSplit = false;

  const std::unique_ptr<cConsoleRunUi> ui = cConsoleRunUi::ForStderr(a.yes);
  bool shown = false;
  cGenerationNote generation;
  ui->OnPreview = [&](cRun &run) {
    const cPreviewModel model(run);
    if (a.json) out << QJsonDocument(PreviewJson(model, path, generation)).toJson(QJsonDocument::Indented);
    else out << PreviewText(model, path, generation);
    out.flush();
    shown = true;
    return int(kAnswerCancel);
  };
  cRun run(p, *ui, clock, env);
  run.CommandLine = a.switches;
  run.TempDirs = &startup.TempDirs();
  bool stopped = false;
  run.OnStep = [&](int step) {
    // Step 9 computes the destination and step 10 rotates the generations: the dry run fixes
    // the destination first.
    if (step == 9) generation = FixGeneration(run);
    // The dry run ends after the preview, also when there was none to show (nothing to copy):
    // the processing would still make, remove and stamp directories, and write the snapshot.
    if (step == 23 && !run.CancelRun) stopped = run.CancelRun = true;
  };
  ClearRunLists(p);
  // The run copies ShowPreview into RunShowPreview; nothing else of StartRun (commands, events,
  // the record of a successful run) belongs to a dry run.
  const std::uint8_t result = ExecuteRun(run, kNoBatchCondition, kStartByHand, false);
  ClearRunLists(p);
  startup.Finish(clock.Now());
  if (shown) return 0;
  if (result == kRunSuccess || (stopped && result == kRunCanceled)) {
    // Nothing to process: the run ended before the preview without an error.
    if (a.json) out << QJsonDocument(PreviewJson(cPreviewModel(run, false), path, generation)).toJson(QJsonDocument::Indented);
    else out << QStringLiteral("Nothing to preview: the run found no file to process.\n");
    out.flush();
    return 0;
  }
  return result;
}

}  // namespace pelmar
