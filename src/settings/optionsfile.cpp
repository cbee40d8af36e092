/*
 * Reads and writes the INI-style options file. Each group of settings has a read and a write
 * function, and ReadOptionsSection and WriteOptionsSection dispatch on a section number; numbers
 * from kOptionsWindowFirst onward index the window sections. Reading works on a snapshot of the
 * file taken without a lock. Every change goes through UpdateOptionsFile, which takes a lock file,
 * rereads the current text, applies one change and writes only when needed, so sections the change
 * does not touch stay as the file now holds them. The file also keeps, per profile path, the time
 * of the last successful run as two 32-bit halves.
 */
#include "settings/optionsfile.h"

#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <limits>
#include <map>

#include "platform/errorcodes.h"
#include "platform/filelock.h"
#include "platform/safefile.h"
#include "settings/optionsfolder.h"
#include "settings/optionsfileprograms.h"
#include "settings/parameters.h"
#include "settings/textcodec.h"
#include "settings/userdefaults.h"

namespace pelmar {
namespace {

constexpr int kTopCount = 12;
constexpr int kOldFileCount = 9;

bool Fits16(std::int32_t value) {
  return value >= std::numeric_limits<std::int16_t>::min() &&
         value <= std::numeric_limits<std::int16_t>::max();
}

// A window value: the stored one when it fits 16 bits, otherwise the default.
std::int16_t ReadWindowValue(const cIniFile &ini, QStringView section, QStringView key,
                             std::int16_t def) {
  const std::int32_t value = ini.ReadInteger(section, key, def);
  // A stored 40000 does not fit and yields def, which callers pass as the value already held.
  return Fits16(value) ? std::int16_t(value) : def;
}

void ReadProgramOptions(cProgrammParameters &o, const cIniFile &ini) {
  // A default-constructed object supplies the fallback for each key missing from the file.
  const cProgrammParameters d;
  const QStringView s = kSectionProgramOptions;
  o.Splash = ini.ReadBool(s, u"Splash", d.Splash);
  o.Link = ini.ReadBool(s, u"Link", d.Link);
  o.DidYouKnow = ini.ReadBool(s, u"DidYouKnow", d.DidYouKnow);
  o.DidYouKnowIndex = ini.ReadInteger(s, u"DidYouKnowIndex", d.DidYouKnowIndex);
  o.Reopen = ini.ReadBool(s, u"Reopen", d.Reopen);
  o.LastFile = ini.ReadString(s, u"LastFile", d.LastFile);
  o.Tooltips = ini.ReadBool(s, u"Tooltips", d.Tooltips);
  o.ShowA = ini.ReadString(s, u"ShowA", d.ShowA);
  o.ShowTwo = ini.ReadBool(s, u"ShowTwo", d.ShowTwo);
  o.ShowB = ini.ReadString(s, u"ShowB", d.ShowB);
  o.ShowC = ini.ReadString(s, u"ShowC", d.ShowC);
  o.CompareA = ini.ReadString(s, u"CompareA", d.CompareA);
  o.CompareB = ini.ReadString(s, u"CompareB", d.CompareB);
  o.InfoPanel1 = ini.ReadBool(s, u"InfoPanel1", d.InfoPanel1);
  o.InfoPanel2 = ini.ReadBool(s, u"InfoPanel2", d.InfoPanel2);
  o.MainDisplay = ini.ReadInteger(s, u"MainDisplay", d.MainDisplay);
  o.MessagePath = ini.ReadString(s, u"MessagePath", d.MessagePath);
  o.PicturePath = ini.ReadString(s, u"PicturePath", d.PicturePath);
  o.FitSize = ini.ReadBool(s, u"FitSize", d.FitSize);
  o.FrameColor = ini.ReadInteger(s, u"FrameColor", d.FrameColor);
  o.BirthDate = ini.ReadInteger(s, u"BirthDate", d.BirthDate);
  o.OpenA = ini.ReadString(s, u"OpenA", d.OpenA);
  o.OpenB = ini.ReadString(s, u"OpenB", d.OpenB);
  // Runs after all keys are read, so it works on the values just loaded.
  MapWindowsPrograms(o);
}

void WriteProgramOptions(const cProgrammParameters &o, cIniFile &ini) {
  const QStringView s = kSectionProgramOptions;
  ini.WriteBool(s, u"Splash", o.Splash);
  ini.WriteBool(s, u"Link", o.Link);
  ini.WriteBool(s, u"DidYouKnow", o.DidYouKnow);
  ini.WriteInteger(s, u"DidYouKnowIndex", o.DidYouKnowIndex);
  ini.WriteBool(s, u"Reopen", o.Reopen);
  ini.WriteString(s, u"LastFile", o.LastFile);
  ini.WriteBool(s, u"Tooltips", o.Tooltips);
  ini.WriteString(s, u"ShowA", o.ShowA);
  ini.WriteBool(s, u"ShowTwo", o.ShowTwo);
  ini.WriteString(s, u"ShowB", o.ShowB);
  ini.WriteString(s, u"ShowC", o.ShowC);
  ini.WriteString(s, u"CompareA", o.CompareA);
  ini.WriteString(s, u"CompareB", o.CompareB);
  ini.WriteBool(s, u"InfoPanel1", o.InfoPanel1);
  ini.WriteBool(s, u"InfoPanel2", o.InfoPanel2);
  ini.WriteInteger(s, u"MainDisplay", o.MainDisplay);
  ini.WriteString(s, u"MessagePath", o.MessagePath);
  ini.WriteString(s, u"PicturePath", o.PicturePath);
  ini.WriteBool(s, u"FitSize", o.FitSize);
  ini.WriteInteger(s, u"FrameColor", o.FrameColor);
  ini.WriteInteger(s, u"BirthDate", o.BirthDate);
  ini.WriteString(s, u"OpenA", o.OpenA);
  ini.WriteString(s, u"OpenB", o.OpenB);
}

// The entries "1" to "Count" in the order of their numbers; numbers outside that range and
// empty values are passed over (a huge Count costs nothing).
void ReadLastUsedServers(TMyTntStringList &servers, const cIniFile &ini) {
  const QStringView s = kSectionLastUsedServers;
  // Example: Count=2 with keys 1, 2 and 5 keeps 1 and 2; std::map orders them by number, so "10"
  // comes after "9". A key such as "01" also parses as 1, and emplace keeps the first one met.
  const std::int32_t count = ini.ReadInteger(s, u"Count", 0);
  std::map<std::int32_t, QString> numbered;
  for (const QString &key : ini.Keys(s)) {
    bool ok = false;
    const std::int32_t number = key.toInt(&ok, 10);
    if (ok && number >= 1 && number <= count) numbered.emplace(number, ini.ReadString(s, key, {}));
  }
  servers.Clear();
  for (const auto &[number, server] : numbered)
    if (!server.isEmpty()) servers.Add(server);
}

void WriteLastUsedServers(const TMyTntStringList &servers, cIniFile &ini) {
  const QStringView s = kSectionLastUsedServers;
  // The section is erased first so that keys of a longer earlier list do not survive; entries are
  // renumbered from 1 with no gaps.
  ini.EraseSection(s);
  int written = 0;
  QStringList entries;
  for (int i = 0; i < servers.Count(); ++i)
    if (!servers[i].isEmpty() && cIniFile::IsValidValue(servers[i])) entries.append(servers[i]);
  ini.WriteInteger(s, u"Count", entries.size());
  for (const QString &server : entries) ini.WriteString(s, QString::number(++written), server);
}

void ReadTopTwelve(cParameters &p, const cIniFile &ini) {
  const QStringView s = kSectionTopTwelve;
  for (int n = 1; n <= kTopCount; ++n) {
    p.TopDescription[n - 1] = ini.ReadString(s, QStringLiteral("Description%1").arg(n), {});
    p.TopProfile[n - 1] = ini.ReadString(s, QStringLiteral("Profile%1").arg(n), {});
    // A missing Index reads as -1 and a missing text as empty, for each of the twelve slots.
    p.TopIndex[n - 1] = ini.ReadInteger(s, QStringLiteral("Index%1").arg(n), -1);
    p.TopImage[n - 1] = ini.ReadString(s, QStringLiteral("Image%1").arg(n), {});
  }
}

void WriteTopTwelve(const cParameters &p, cIniFile &ini) {
  const QStringView s = kSectionTopTwelve;
  for (int n = 1; n <= kTopCount; ++n) {
    ini.WriteString(s, QStringLiteral("Description%1").arg(n), p.TopDescription[n - 1]);
    ini.WriteString(s, QStringLiteral("Profile%1").arg(n), p.TopProfile[n - 1]);
    ini.WriteInteger(s, QStringLiteral("Index%1").arg(n), p.TopIndex[n - 1]);
    ini.WriteString(s, QStringLiteral("Image%1").arg(n), p.TopImage[n - 1]);
  }
}

// Each value falls back to what pos already holds, so a missing key keeps the position set before.
void ReadWindow(cParameters &p, const cIniFile &ini, const cWindowSection &w) {
  const QString s = QString::fromLatin1(w.Section);
  // The section table names the field through a pointer to member, so one function serves every
  // window.
  cWindowPos &pos = p.*w.Pos;
  pos.Left = ReadWindowValue(ini, s, u"Left", pos.Left);
  pos.Top = ReadWindowValue(ini, s, u"Top", pos.Top);
  if (w.Resizable) {
    pos.Right = ReadWindowValue(ini, s, u"Right", pos.Right);
    pos.Bottom = ReadWindowValue(ini, s, u"Bottom", pos.Bottom);
    pos.Maximized = ini.ReadBool(s, u"Maximized", pos.Maximized);
  }
  // Only the log viewer window carries the font and search keys.
  if (w.Pos != &cParameters::ViewLogDialogPos) return;
  const cParameters d;
  p.ViewLogFontName = ini.ReadString(s, u"FontName", d.ViewLogFontName);
  p.ViewLogFontSize = ini.ReadInteger(s, u"FontSize", d.ViewLogFontSize);
  // Only the low four style bits are kept, both when reading and when writing.
  p.ViewLogFontStyle = ini.ReadInteger(s, u"FontStyle", d.ViewLogFontStyle) & 0x0F;
  p.ViewLogLastSearch = ini.ReadString(s, u"LastSearch", d.ViewLogLastSearch);
}

void WriteWindow(const cParameters &p, cIniFile &ini, const cWindowSection &w) {
  const QString s = QString::fromLatin1(w.Section);
  const cWindowPos &pos = p.*w.Pos;
  ini.WriteInteger(s, u"Left", pos.Left);
  ini.WriteInteger(s, u"Top", pos.Top);
  if (w.Resizable) {
    ini.WriteInteger(s, u"Right", pos.Right);
    ini.WriteInteger(s, u"Bottom", pos.Bottom);
    ini.WriteBool(s, u"Maximized", pos.Maximized);
  }
  if (w.Pos != &cParameters::ViewLogDialogPos) return;
  ini.WriteString(s, u"FontName", p.ViewLogFontName);
  ini.WriteInteger(s, u"FontSize", p.ViewLogFontSize);
  ini.WriteInteger(s, u"FontStyle", p.ViewLogFontStyle & 0x0F);
  ini.WriteString(s, u"LastSearch", p.ViewLogLastSearch);
}

// The key stem of a path: its file name without the folder.
// The entry of a file is kept under its absolute path, so that two files of equal name in
// different folders do not share it; older versions kept it under the file name alone, which
// is still read for a file without an entry of its own (and written for a path that cannot be
// a key).
QString NameKeyStem(const QString &path) { return QFileInfo(path).fileName(); }
// Example: "p.prf" read from /work gives stem "/work/p.prf" when "/work/p.prf Lo" is a valid key,
// else "p.prf". An empty path, or one with no file name such as a path ending in a separator,
// gives an empty stem.
QString RunKeyStem(const QString &path) {
  if (path.isEmpty() || NameKeyStem(path).isEmpty()) return {};
  const QString stem = QFileInfo(path).absoluteFilePath();
  return cIniFile::IsValidKey(stem + QStringLiteral(" Lo")) ? stem : NameKeyStem(path);
}

}  // namespace

QString ChooseOptionsFile(const QStringList &arguments, const QString &programFilePath,
                          const cEnvironment &env) {
  const QString folder = ChooseOptionsFolder(arguments, programFilePath, env);
  return folder.isEmpty() ? QString() : folder + kOptionsFileName.toString();
}

QString OptionsLockFile(const QString &optionsFile) { return optionsFile + QStringLiteral(".lock"); }

cIniFile ReadOptionsFile(const QString &optionsFile) {
  // No file name, a missing file and an unreadable one all give an empty cIniFile.
  if (optionsFile.isEmpty()) return {};
  cResult<QStringList> lines = ReadTextFile(optionsFile);
  return lines ? cIniFile(*lines) : cIniFile();
}

cError UpdateOptionsFile(const QString &optionsFile, const std::function<void(cIniFile &)> &change) {
  // Without a file name there is nothing to lock or write.
  if (optionsFile.isEmpty()) return cError::failed(win::kPathNotFound);
  cFileLock lock;
  // The lock on the companion .lock file is taken before the reread, so the change is applied to
  // the text as it is now, not to an earlier snapshot.
  if (cError error = lock.Lock(OptionsLockFile(optionsFile))) return error;
  QStringList before;
  cResult<QStringList> lines = ReadTextFile(optionsFile);
  if (lines) {
    before = std::move(*lines);
  } else if (lines.error().code != win::kFileNotFound) {
    return lines.error();
  }
  cIniFile ini(before);
  change(ini);
  const QStringList after = ini.Lines();
  // An existing file is not rewritten when the change left its lines as they were; a missing file
  // is written even when the change added nothing.
  if (lines && after == before) return cError::none();
  return WriteTextFile(optionsFile, after, eFileMode::Private);
}

void ReadOptionsSection(cParameters &p, const cIniFile &ini, int section) {
  switch (section) {
    case kOptionsProgramOptions: ReadProgramOptions(p.ProgrammParameters, ini); return;
    case kOptionsLastUsedServers: ReadLastUsedServers(p.LastUsedServers, ini); return;
    case kOptionsOptions: ReadUserDefaults(p, ini); return;
    case kOptionsTopTwelve: ReadTopTwelve(p, ini); return;
    case kOptionsOldFiles:
      for (int n = 1; n <= kOldFileCount; ++n)
        p.OldFiles[n - 1] = ini.ReadString(kSectionOldFiles, QStringLiteral("File%1").arg(n), {});
      return;
    case kOptionsUse: p.UseCount = ini.ReadInteger(kSectionUse, u"Runs", 0); return;
    default: break;
  }
  // A number that matches no case is taken as a window section; numbers outside the window table
  // are ignored.
  const int window = section - kOptionsWindowFirst;
  if (window >= 0 && window < int(cParameters::WindowSections().size()))
    ReadWindow(p, ini, cParameters::WindowSections()[window]);
}

void WriteOptionsSection(const cParameters &p, cIniFile &ini, int section) {
  switch (section) {
    case kOptionsProgramOptions: WriteProgramOptions(p.ProgrammParameters, ini); return;
    case kOptionsLastUsedServers: WriteLastUsedServers(p.LastUsedServers, ini); return;
    case kOptionsOptions: WriteUserDefaults(p, ini); return;
    case kOptionsTopTwelve: WriteTopTwelve(p, ini); return;
    case kOptionsOldFiles:
      for (int n = 1; n <= kOldFileCount; ++n)
        ini.WriteString(kSectionOldFiles, QStringLiteral("File%1").arg(n), p.OldFiles[n - 1]);
      return;
    case kOptionsUse: ini.WriteInteger(kSectionUse, u"Runs", p.UseCount); return;
    default: break;
  }
  const int window = section - kOptionsWindowFirst;
  if (window >= 0 && window < int(cParameters::WindowSections().size()))
    WriteWindow(p, ini, cParameters::WindowSections()[window]);
}

void LoadOptionsSection(cParameters &p, int section) {
  // Reads the whole file for one section; the other sections held in p are left as they are.
  ReadOptionsSection(p, ReadOptionsFile(p.OptionsFile), section);
}

cError SaveOptionsSection(const cParameters &p, int section) {
  return UpdateOptionsFile(p.OptionsFile, [&](cIniFile &ini) { WriteOptionsSection(p, ini, section); });
}

// Writes only this key rather than the whole program section, so the other program options in the
// file stay as stored.
cError SaveLastFile(const cParameters &p) {
  return UpdateOptionsFile(p.OptionsFile, [&](cIniFile &ini) {
    ini.WriteString(kSectionProgramOptions, u"LastFile", p.ProgrammParameters.LastFile);
  });
}

std::uint64_t LastSuccessfulRunOf(const cIniFile &ini, const QString &path) {
  QString stem = RunKeyStem(path);
  if (stem.isEmpty()) return 0;
  const QStringView s = kSectionLastSuccessfulRun;
  // The old name-only key is read when neither half exists under the path key; a path entry with
  // only one half keeps the path key and reads 0 for the missing half.
  if (ini.ReadString(s, stem + QStringLiteral(" Lo"), {}).isEmpty() &&
      ini.ReadString(s, stem + QStringLiteral(" Hi"), {}).isEmpty())
    stem = NameKeyStem(path);
  const auto low = std::uint32_t(ini.ReadInteger(s, stem + QStringLiteral(" Lo"), 0));
  const auto high = std::uint32_t(ini.ReadInteger(s, stem + QStringLiteral(" Hi"), 0));
  // Halves are stored as signed 32-bit integers; converting back through uint32_t restores the
  // bits, so a stored Lo of -1 reads as 0xFFFFFFFF.
  return (std::uint64_t(high) << 32) | low;
}

std::uint64_t ReadLastSuccessfulRunOf(const QString &optionsFile, const QString &path) {
  return LastSuccessfulRunOf(ReadOptionsFile(optionsFile), path);
}

void ReadLastSuccessfulRun(cParameters &p, const QString &path) {
  p.LastSuccessfulRun = ReadLastSuccessfulRunOf(p.OptionsFile, path);
}

namespace {

cError WriteRunTime(const QString &optionsFile, const QString &path, std::uint64_t time) {
  const QString stem = RunKeyStem(path);
  // A name that cannot be a key (a line break in it, say) is not remembered.
  if (!cIniFile::IsValidKey(stem + QStringLiteral(" Lo"))) return cError::failed(win::kInvalidData, path);
  return UpdateOptionsFile(optionsFile, [&](cIniFile &ini) {
    const QStringView s = kSectionLastSuccessfulRun;
    // Example: a time of 0x100000002 stores Lo 2 and Hi 1.
    ini.WriteInteger(s, stem + QStringLiteral(" Lo"), std::int32_t(std::uint32_t(time)));
    ini.WriteInteger(s, stem + QStringLiteral(" Hi"), std::int32_t(std::uint32_t(time >> 32)));
  });
}

}  // namespace

cError WriteLastSuccessfulRun(const cParameters &p, const QString &path) {
  return WriteRunTime(p.OptionsFile, path, p.LastSuccessfulRun);
}

std::uint64_t FileTimeOfFields(const QDateTime &when) {
  // 100 ns units from 1601-01-01 to 1970-01-01.
  constexpr std::int64_t kEpochDifference = 116444736000000000LL;
  // The date and time fields are taken as they stand and read as UTC, whatever zone `when`
  // carries, so 1970-01-01 00:00 gives exactly kEpochDifference.
  const QDateTime asUtc(when.date(), when.time(), QTimeZone::utc());
  return std::uint64_t(asUtc.toMSecsSinceEpoch() * 10000 + kEpochDifference);
}

cError WriteLastSuccessfulRunAt(const cParameters &p, const QString &path, const QDateTime &when) {
  return WriteRunTime(p.OptionsFile, path, FileTimeOfFields(when));
}

}  // namespace pelmar
