/*
 * Dispatches the pelmar6-cli arguments: the first argument picks a command, and the rest go to
 * that command's function, whose return value becomes the process exit code. Help goes to stdout
 * when asked for, but to stderr with kExitUsage when the command line is empty. Unknown commands
 * and usage errors end with kExitUsage. Only the run command gets a login session object, and it
 * lives just for the length of that call.
 */
#include "console/clicommands.h"

#include "console/editcommands.h"
#include "console/optionscommand.h"
#include "console/previewcommand.h"
#include "console/showcommand.h"
#include "console/runcommand.h"
#include "console/schedulecommand.h"
#include "platform/session.h"

#include <QTextStream>

#include <cstdio>

namespace pelmar {

// `line` is taken by value so it can be changed here; for example "cannot read a\nb" prints as
// "pelmar6-cli: cannot read a b". The flush makes the line appear even if the process ends right
// after.
int FailUsage(QTextStream &err, QString line) {
  line.replace(u'\r', u' ').replace(u'\n', u' ');
  err << "pelmar6-cli: " << line << "\n";
  err.flush();
  return kExitUsage;
}

namespace {

void PrintUsage(QTextStream &out) {
  out << "usage: pelmar6-cli --version\n"
         "       pelmar6-cli new FILE [--batch]\n"
         "       pelmar6-cli show FILE\n"
         "       pelmar6-cli dump FILE [--reveal]\n"
         "       pelmar6-cli set FILE NAME=VALUE ...\n"
         "       pelmar6-cli add|remove FILE LIST ENTRY\n"
         "       pelmar6-cli run FILE [/sync|/backup|/restore] [--yes]\n"
         "       pelmar6-cli preview FILE [/sync|/backup|/restore] [--yes] [--json]\n"
         "       pelmar6-cli options [--reveal | NAME=VALUE ...]\n"
         "       pelmar6-cli schedule install|remove|list FILE\n"
         "\n"
         "preview runs the profile up to its preview and prints every planned action without\n"
         "changing anything; --json prints one object of this shape (version 1):\n"
         "  {\"version\": 1, \"profile\": PATH,\n"
         "   \"source\"/\"destination\": {\"drive\", \"freeSpace\", \"spaceLeft\", \"spaceText\"},\n"
         "   \"counts\": {\"forward\", \"skip\", \"delete\", \"backward\"},\n"
         "   \"bytesToProcess\": N, \"transferText\": TEXT,\n"
         "   \"actions\": [{\"category\", \"copyContent\", \"marks\": [...],\n"
         "                \"source\"/\"destination\": {\"path\", \"exists\", \"size\", \"modified\"}}]}\n"
         "  (docs/preview-json.md describes every field)\n";
}

}  // namespace

int RunCli(const QStringList &arguments) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  // An empty command line is a usage error: the usage goes to stderr and the exit is kExitUsage,
  // unlike --help, which prints to stdout and exits 0.
  if (arguments.isEmpty()) {
    PrintUsage(err);
    return kExitUsage;
  }
  // Only the first argument is matched, exactly and case-sensitively, so "--version" or "--help"
  // in a later position is passed on to the command as an argument.
  const QString command = arguments.first();
  if (command == QLatin1String("--version")) {
    out << "Pelmar 6 " << PELMAR_VERSION << "\n";
    return 0;
  }
  if (command == QLatin1String("--help") || command == QLatin1String("help")) {
    PrintUsage(out);
    return 0;
  }
  // Each command gets the arguments after its name; for example "set f.pel A=1" passes ["f.pel",
  // "A=1"].
  const QStringList rest = arguments.mid(1);
  if (command == QLatin1String("new")) return NewCommand(rest, out, err);
  if (command == QLatin1String("options")) return OptionsCommand(rest, out, err);
  if (command == QLatin1String("show")) return ShowCommand(rest, out, err);
  if (command == QLatin1String("dump")) return DumpCommand(rest, out, err);
  if (command == QLatin1String("set")) return SetCommand(rest, out, err);
  // add and remove share ListCommand; the bool picks adding (true) or removing (false).
  if (command == QLatin1String("add")) return ListCommand(true, rest, out, err);
  if (command == QLatin1String("remove")) return ListCommand(false, rest, out, err);
  if (command == QLatin1String("schedule")) return ScheduleCommand(rest, out, err);
  if (command == QLatin1String("preview")) return PreviewCommand(rest, out, err);
  // run is the only command given `err` alone and no `out`, and the only one given a
  // cLogindSession; the session is destroyed when RunCommand returns.
  if (command == QLatin1String("run")) {
    cLogindSession session;
    return RunCommand(rest, err, session);
  }
  err << "pelmar6-cli: unknown command \"" << command << "\" (see pelmar6-cli --help)\n";
  return kExitUsage;
}

}  // namespace pelmar
