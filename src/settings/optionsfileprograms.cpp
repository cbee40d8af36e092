/*
 * Maps Windows program names and switches from "Program Options" to xdg-open forms, and turns
 * parameters with %1 and %2 into a process argument list. Names are compared by stem only, so
 * quotes, folders, ".exe" and case do not matter.
 */
#include "settings/optionsfileprograms.h"

#include <QProcess>

#include "settings/parameters.h"

namespace pelmar {
namespace {

// The program's file name without folder (either separator) and without ".exe", folded.
QString ProgramStem(const QString &program) {
  QString name = program.trimmed();
  if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') name = name.mid(1, name.size() - 2);
  // Without a separator lastIndexOf gives -1, so the whole name stays; "C:\Windows\Explorer.EXE"
  // in quotes becomes "explorer".
  name = name.mid(std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/')) + 1);
  if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) name.chop(4);
  return name.toCaseFolded();
}

// "/e, %1" and its variants: the Explorer switch, then the placeholder.
QString WithoutExplorerSwitch(const QString &parameters) {
  QString text = parameters.trimmed();
  // Text without the switch comes back unchanged and untrimmed.
  if (!text.startsWith(QLatin1String("/e"), Qt::CaseInsensitive)) return parameters;
  text = text.mid(2).trimmed();
  if (text.startsWith(u',')) text = text.mid(1).trimmed();
  return text;
}

}  // namespace

void MapWindowsPrograms(cProgrammParameters &o) {
  if (ProgramStem(o.ShowA) == QLatin1String("explorer")) {
    o.ShowA = kDefaultShowProgram.toString();
    o.ShowB = WithoutExplorerSwitch(o.ShowB);
    o.ShowC = WithoutExplorerSwitch(o.ShowC);
  }
  for (QString *program : {&o.OpenA, &o.CompareA})
    if (ProgramStem(*program) == QLatin1String("notepad")) *program = kDefaultShowProgram.toString();
}

QStringList ProgramArguments(const QString &parameters, const QString &first, const QString &second) {
  QStringList arguments;
  for (const QString &argument : QProcess::splitCommand(parameters)) {
    QString result;
    for (qsizetype i = 0; i < argument.size(); ++i) {
      if (argument[i] == u'%' && i + 1 < argument.size() &&
          (argument[i + 1] == u'1' || argument[i + 1] == u'2')) {
        result += argument[i + 1] == u'1' ? first : second;
        ++i;
      } else {
        result += argument[i];
      }
    }
    const bool onlyPlaceholder = argument == QLatin1String("%1") || argument == QLatin1String("%2");
    // "%1 %2" with first "/a b" and an empty second gives the single argument "/a b"; the lone
    // empty %2 is dropped, while "x%2" stays as "x".
    if (onlyPlaceholder && result.isEmpty()) continue;
    arguments.append(result);
  }
  return arguments;
}

}  // namespace pelmar
