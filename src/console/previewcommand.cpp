#include "console/previewcommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>

#include "console/clicommands.h"
#include "console/consolerunui.h"
#include "console/previewprint.h"
#include "engine/preview/previewmodel.h"
#include "engine/reports/showreport.h"
#include "engine/run/executerun.h"
#include "engine/run/run.h"
#include "engine/run/startrun.h"
#include "platform/clock.h"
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

// Why a search of this profile would itself change the destination; empty when it would not.
QString Refusal(const cParameters &p) {
  if (p.DestType == kDestZip) return QStringLiteral("a Zip archive destination cannot be previewed without building it");
  if (p.DestType == kDestFtp)
    return QStringLiteral("an FTP destination cannot be previewed without locking its stamps list");
  if (p.Variation == kVariationGenerations)
    return QStringLiteral("a destination of rotating generations cannot be previewed without rotating them");
  return {};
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
  else refusal = Refusal(p);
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

  const std::unique_ptr<cConsoleRunUi> ui = cConsoleRunUi::ForStderr(a.yes);
  bool shown = false;
  ui->OnPreview = [&](cRun &run) {
    const cPreviewModel model(run);
    if (a.json) out << QJsonDocument(PreviewJson(model, path)).toJson(QJsonDocument::Indented);
    else out << PreviewText(model, path);
    out.flush();
    shown = true;
    return int(kAnswerCancel);
  };
  cRun run(p, *ui, clock, env);
  run.CommandLine = a.switches;
  run.TempDirs = &startup.TempDirs();
  ClearRunLists(p);
  // The run copies ShowPreview into RunShowPreview; nothing else of StartRun (commands, events,
  // the record of a successful run) belongs to a dry run.
  const std::uint8_t result = ExecuteRun(run, kNoBatchCondition, kStartByHand, false);
  ClearRunLists(p);
  startup.Finish(clock.Now());
  if (shown) return 0;
  if (result == kRunSuccess) {
    // Nothing to process: the run ended before the preview without an error.
    if (a.json) out << QJsonDocument(PreviewJson(cPreviewModel(run, false), path)).toJson(QJsonDocument::Indented);
    else out << QStringLiteral("Nothing to preview: the run found no file to process.\n");
    out.flush();
    return 0;
  }
  return result;
}

}  // namespace pelmar
