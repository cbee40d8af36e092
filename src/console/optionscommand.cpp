/*
 * Shows or sets the user's defaults for new profiles in the options file. With no arguments, or
 * with "--reveal" alone, it prints those defaults as indented JSON. Otherwise each argument must
 * be NAME=VALUE. They are all parsed into a fresh cParameters first, and only the settings they
 * name are written into the file, so a bad assignment writes nothing. CliOptionsFile chooses the
 * file as start-up does without switches, and UseCliOptionsFile points a profile at it.
 */
#include "console/optionscommand.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "console/clicommands.h"
#include "console/settingforms.h"
#include "platform/environment.h"
#include "settings/optionsfile.h"
#include "settings/optionsfolder.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"
#include "settings/userdefaults.h"

namespace pelmar {
namespace {

// Loads the defaults into a blank parameter set pointed at `file`, dumps every setting, then keeps
// only the keys of settings that come from the options section. `reveal` is passed through to
// DumpObject.
int PrintDefaults(const QString &file, bool reveal, QTextStream &out) {
  cParameters p;
  p.OptionsFile = file;
  LoadUserDefaults(p);
  const QJsonObject all = DumpObject(p, reveal);
  QJsonObject defaults;
  for (const cSettingInfo &info : SettingRegistry())
    if (info.FromOptions()) defaults.insert(info.Name, all.value(info.Name));
  out << QString::fromUtf8(QJsonDocument(defaults).toJson(QJsonDocument::Indented));
  return 0;
}

// Checks and applies every NAME=VALUE to `p`; the settings changed go to `changed`.
bool Assign(cParameters &p, const QStringList &assignments, QList<const cSettingInfo *> &changed,
            QString &problem) {
  for (const QString &assignment : assignments) {
    const qsizetype equals = assignment.indexOf(u'=');
    // indexOf gives -1 when there is no '=' and 0 for an empty name, as in "=5"; both are refused.
    if (equals <= 0) {
      problem = QStringLiteral("\"%1\" is not NAME=VALUE").arg(assignment);
      return false;
    }
    const QString name = assignment.left(equals);
    const cSettingInfo *info = FindSetting(name, eSettingGroup::Profile);
    if (!info || !info->FromOptions()) {
      problem = QStringLiteral("%1 is no default of new profiles").arg(name);
      return false;
    }
    QVariant value;
    // "Name=" hands ParseScalar an empty value, which it accepts or refuses by the setting's type.
    if (!ParseScalar(*info, assignment.mid(equals + 1), value, problem)) return false;
    if (!SetSettingValue(p, *info, value)) {
      problem = QStringLiteral("%1 cannot take the value \"%2\"").arg(name, assignment.mid(equals + 1));
      return false;
    }
    // A name given twice keeps its last value in `p` but is listed, and so written, only once.
    if (!changed.contains(info)) changed.append(info);
  }
  return true;
}

}  // namespace

QString CliOptionsFile() {
  const cProcessEnvironment env;
  return ChooseOptionsFile({}, QCoreApplication::applicationFilePath(), env);
}

void UseCliOptionsFile(cParameters &p) { p.OptionsFile = CliOptionsFile(); }

int OptionsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err) {
  const QString file = CliOptionsFile();
  // "--reveal" together with assignments is not this case; Assign then refuses "--reveal" because
  // it has no '='.
  if (arguments.isEmpty() || arguments == QStringList{QStringLiteral("--reveal")})
    return PrintDefaults(file, !arguments.isEmpty(), out);
  if (file.isEmpty()) return FailUsage(err, QStringLiteral("no folder for the options file (HOME is not set)"));
  cParameters p;
  QList<const cSettingInfo *> changed;
  QString problem;
  // Every assignment is checked before the folder is made or the file is touched.
  if (!Assign(p, arguments, changed, problem)) return FailUsage(err, problem);
  ForceDirectories(QFileInfo(file).absolutePath());
  // Only the settings named in the arguments are passed to WriteUserDefault.
  const cError error = UpdateOptionsFile(file, [&](cIniFile &ini) {
    for (const cSettingInfo *info : changed) WriteUserDefault(p, ini, *info);
  });
  // The message uses the error's detail, or "error N" with its code when the detail is empty.
  if (error)
    return FailUsage(err, QStringLiteral("cannot write %1: %2").arg(file, error.detail.isEmpty()
                                                                      ? QStringLiteral("error %1").arg(error.code)
                                                                      : error.detail));
  return 0;
}

}  // namespace pelmar
