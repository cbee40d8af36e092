/*
 * Carries out the console's run command. It parses the arguments after "run" and resolves FILE
 * against the current directory. cStartup is started with the switches and that path, and the use
 * section of its options file is loaded. The file is read into cParameters and a cRun with a
 * console UI goes to StartRun. After Start, both the read-failure path and the normal path end
 * with startup.Finish, and the exit code comes from the start outcome.
 */
#include "console/runcommand.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

#include "console/clicommands.h"
#include "engine/consolerunui.h"
#include "engine/run.h"
#include "engine/showreport.h"
#include "engine/startrun.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "settings/commandline.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingsfile.h"
#include "settings/startup.h"

namespace pelmar {
namespace {

const QString kYes = QStringLiteral("--yes");

// Splits the arguments into the file, the switches and "--yes"; false on anything else.
bool ParseArguments(const QStringList &arguments, QString &file, QStringList &switches, bool &yes) {
  // The checks run in a fixed order: "--yes" first, then known switches, then anything else
  // starting with "--", a second file or an empty argument, each of which fails. Example:
  // ["a.ffs", "/sync", "--yes"] gives file a.ffs, switches [/sync] and yes; ["a", "b"] fails on
  // "b". A repeated switch is appended twice.
  for (const QString &argument : arguments) {
    if (argument == kYes) {
      yes = true;
    } else if (IsKnownSwitch(argument)) {
      switches << argument;
    } else if (argument.startsWith(QStringLiteral("--")) || !file.isEmpty() || argument.isEmpty()) {
      return false;
    } else {
      file = argument;
    }
  }
  // With no FILE at all, as in "run --yes", this is a usage error.
  return !file.isEmpty();
}

}  // namespace

int RunCommand(const QStringList &arguments, QTextStream &err, cSession &session) {
  QString file;
  QStringList switches;
  bool yes = false;
  if (!ParseArguments(arguments, file, switches, yes))
    return FailUsage(err, QStringLiteral("usage: pelmar6-cli run FILE [/sync|/backup|/restore] [--yes]"));
  // From /home/u, "sub/../x.ffs" becomes /home/u/x.ffs.
  const QString path = QDir::cleanPath(QDir::current().absoluteFilePath(file));

  cProcessEnvironment env;
  cSystemClock clock;
  // The path goes after a copy of the switches, so `switches` itself stays free of it for
  // run.CommandLine.
  cStartup startup(QStringList(switches) << path, QCoreApplication::applicationFilePath(), env);
  startup.Start();

  cParameters p;
  p.Clock = &clock;
  p.Env = &env;
  // The program options file of these switches: the last successful runs and the use count.
  p.OptionsFile = startup.OptionsFile();
  LoadOptionsSection(p, kOptionsUse);
  cError failure;
  if (!ReadFile(p, path, &failure)) {
    // Finish is called before the usage return as well, so the started startup is always closed.
    startup.Finish(clock.Now());
    return FailUsage(err, QStringLiteral("cannot read %1: %2").arg(path, FailureText(failure)));
  }

  const std::unique_ptr<cConsoleRunUi> ui = cConsoleRunUi::ForStderr(yes);
  cRun run(p, *ui, clock, env);
  run.CommandLine = switches;
  run.TempDirs = &startup.TempDirs();
  cSystemProcessStarter processes;
  cDispatchServices services{cRunServices{processes}, session, {}, {}};
  const cStartOutcome outcome = StartRun(run, services, kStartByHand);
  // The use section is saved whether or not the run went ahead.
  SaveOptionsSection(p, kOptionsUse);
  startup.Finish(clock.Now());
  // When nothing ran, the exit code is kRunErrors narrowed to the same 8-bit type as a run result.
  return outcome.Ran ? outcome.Result : std::uint8_t(kRunErrors);
}

}  // namespace pelmar
