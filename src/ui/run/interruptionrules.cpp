/*
 * Pure rules behind the interruption dialog: the buttons and first line for each mode, the
 * question that Delete asks, and the program calls of the Directories button.
 * InterruptionDirectoryCalls takes the program from ShowA and the argument patterns from ShowB and
 * ShowC, maps giving and taking onto source and destination through givingIsSource, and opens each
 * side at its nearest existing folder, since the folder of a failed file may not exist yet. Every
 * function here works only on its arguments and on the parameters passed in.
 */
#include "ui/run/interruptionrules.h"

#include <QDir>
#include <QFileInfo>

#include "platform/dirsep.h"
#include "platform/process.h"
#include "settings/parameters.h"

namespace pelmar {

namespace {

QString SideName(bool source) { return source ? QStringLiteral("Source") : QStringLiteral("Destination"); }

// The directory itself when it exists, else its nearest existing parent.
QString ExistingDirectory(const QString &directory) {
  // cleanPath removes trailing separators and ".." parts, so each QFileInfo::path below steps up
  // exactly one level; "/a/b/missing" with "/a/b" present gives "/a/b".
  QString dir = QDir::cleanPath(directory);
  while (!dir.isEmpty() && !QFileInfo(dir).isDir()) {
    const QString parent = QFileInfo(dir).path();
    // At a root the parent equals the path itself, which ends the climb.
    if (parent == dir) break;
    dir = parent;
  }
  return dir;
}

// The arguments of `pattern` with %1 and %2 replaced; an argument left empty is dropped.
QStringList Arguments(const QString &pattern, const QString &first, const QString &second) {
  QStringList arguments;
  for (QString argument : SplitCommandLine(pattern)) {
    // One pass, so that a directory holding "%2" is not replaced again.
    QString result;
    for (int i = 0; i < argument.size(); ++i) {
      // Only %1 and %2 are placeholders; any other "%" is copied unchanged.
      if (argument[i] == u'%' && i + 1 < argument.size() && (argument[i + 1] == u'1' || argument[i + 1] == u'2')) {
        result += argument[i + 1] == u'1' ? first : second;
        ++i;
      } else {
        result += argument[i];
      }
    }
    // With the patterns "%1" and "%2" and an empty second value, one argument remains.
    if (!result.trimmed().isEmpty()) arguments << result;
  }
  return arguments;
}

}  // namespace

// Directories and Help carry kAnswerNone because neither closes the dialog; Press recognises them
// by name. The End button returns kDecisionEndOfCopying in both modes, only its caption differs.
std::vector<cInterruptionButton> InterruptionButtons(eProgressMode mode) {
  return {
      {QStringLiteral("RetryBtn"), QStringLiteral("Retry"), kDecisionRetry},
      {QStringLiteral("NextFileBtn"), QStringLiteral("Next file"), kDecisionNextFile},
      {QStringLiteral("NextFolderBtn"), QStringLiteral("Next folder"), kDecisionNextFolder},
      {QStringLiteral("EndBtn"),
       mode == eProgressMode::Comparing ? QStringLiteral("End of comparing") : QStringLiteral("End of copying"),
       kDecisionEndOfCopying},
      {QStringLiteral("DeleteBtn"), QStringLiteral("Delete"), kDecisionDelete},
      {QStringLiteral("DirectoriesBtn"), QStringLiteral("Directories"), kAnswerNone},
      {QStringLiteral("QuitBtn"), QStringLiteral("Quit"), kDecisionQuit},
      {QStringLiteral("HelpBtn"), QStringLiteral("Help"), kAnswerNone},
  };
}

QString InterruptionFirstLine(eProgressMode mode) {
  return mode == eProgressMode::Comparing ? QStringLiteral("Comparing") : QStringLiteral("Copying");
}

QString JoinDirectoryAndName(const QString &directory, const QString &name) {
  // An empty directory yields the bare name, and a trailing separator is not doubled: "D/" and "f"
  // give "D/f" with "/" as the separator.
  if (directory.isEmpty() || directory.endsWith(QChar(kDirSep))) return directory + name;
  return directory + QChar(kDirSep) + name;
}

QString InterruptionDeleteQuestion(const cInterruptionRequest &r) {
  const cFilePairView &pair = r.pair;
  // An empty taking name falls back to the giving name, as the dialog's taking row also shows.
  const QString takingName = pair.takingName.isEmpty() ? pair.givingName : pair.takingName;
  const QString giving = JoinDirectoryAndName(pair.givingDirectory, pair.givingName);
  const QString taking = JoinDirectoryAndName(pair.takingDirectory, takingName);
  const QString givingSide = SideName(r.givingIsSource);
  const QString takingSide = SideName(!r.givingIsSource);
  if (r.mode == eProgressMode::Comparing) {
    // Only the copy that differs goes; the file it was made from stays.
    return QStringLiteral("Delete this file?\r\r%1: %2\r\rIt differs from the %3 file %4, which is kept.")
        .arg(takingSide, taking, givingSide.toLower(), giving);
  }
  // While copying, the pair is named only when the taking file exists; otherwise the question
  // names the giving file alone.
  QString text = r.takingExists ? QStringLiteral("Delete this file pair?\r\r%1: %2\r%3: %4")
                                      .arg(givingSide, giving, takingSide, taking)
                                : QStringLiteral("Delete this file?\r\r%1: %2").arg(givingSide, giving);
  text += QStringLiteral("\r\rThe copy was not completed: the %1 file is the only complete copy of its content "
                         "and will be lost.")
              .arg(givingSide.toLower());
  return text;
}

std::vector<cProgramCall> InterruptionDirectoryCalls(const cInterruptionRequest &r, const cParameters &p,
                                                     const std::function<QString(const QString &)> &expand) {
  const cProgrammParameters &o = p.ProgrammParameters;
  // Variables are expanded in the program only, not in the argument patterns.
  const QString program = expand ? expand(o.ShowA) : o.ShowA;
  // No program configured means no calls, and the Directories button then does nothing.
  if (program.trimmed().isEmpty()) return {};
  const QString giving = ExistingDirectory(r.pair.givingDirectory);
  const QString taking = ExistingDirectory(r.pair.takingDirectory);
  const QString source = r.givingIsSource ? giving : taking;
  const QString destination = r.givingIsSource ? taking : giving;
  const auto sourceCall = [&] { return cProgramCall{program, Arguments(o.ShowB, source, {})}; };
  const auto destinationCall = [&] { return cProgramCall{program, Arguments(o.ShowC, {}, destination)}; };
  // With a remote destination, only the source folder is opened.
  if (r.destinationRemote) return {sourceCall()};
  // With ShowTwo off, a single call passes both folders through the ShowB pattern.
  if (!o.ShowTwo) return {cProgramCall{program, Arguments(o.ShowB, source, destination)}};
  // The taking side first, then the giving side.
  if (r.givingIsSource) return {destinationCall(), sourceCall()};
  // Here the giving side is the destination, so the taking side, opened first, is the source.
  return {sourceCall(), destinationCall()};
}

}  // namespace pelmar
