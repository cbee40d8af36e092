/*
 * Converts settings between cParameters and the console's JSON and text forms, driven by the
 * setting registry. Each cSettingInfo's type selects how SettingField's value is read or written.
 * DumpObject walks the registry for the file's kind. ParseScalar turns text into a QVariant for
 * scalar settings, and AddListEntry and RemoveListEntry edit string and integer lists in place.
 * Command lists write delays as "*N", and directory settings turn '\' into the native separator.
 */
#include "console/settingforms.h"

#include <QJsonArray>

#include "platform/dirsep.h"
#include "settings/linereader.h"
#include "settings/linewriter.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"

namespace pelmar {
namespace {

bool IsCommandList(const cSettingInfo &info) {
  return info.Name == u"BeforeCommands" || info.Name == u"AfterCommands";
}

// Settings that hold relative directories: a '\' typed in them becomes the native separator,
// as the directory form does.
bool IsDirectorySetting(const cSettingInfo &info) {
  return info.Name == u"SearchDirectories" || info.Name == u"ExcludeDirectories" ||
         info.Name == u"DestDirectory" || info.Name == u"PathOffset";
}

QString Native(QString text) { return text.replace(QChar(kForeignDirSep), QChar(kDirSep)); }

QJsonValue ListJson(const TMyTntStringList &list, bool commands) {
  QJsonArray array;
  for (int i = 0; i < list.Count(); ++i)
    array.append(commands ? cLineWriter::CommandText(list[i], list.Objects(i)) : list[i]);
  return array;
}

QJsonValue SettingJson(const cParameters &p, const cSettingInfo &info, bool reveal) {
  switch (info.Type) {
    case eSettingType::Bool: return *SettingField<bool>(p, info);
    // Byte and UInt16 are widened to int, since QJsonValue has no such types.
    case eSettingType::Byte: return int(*SettingField<std::uint8_t>(p, info));
    case eSettingType::Int32: return int(*SettingField<std::int32_t>(p, info));
    case eSettingType::UInt16: return int(*SettingField<std::uint16_t>(p, info));
    // A 64-bit unsigned value cannot be held exactly by a JSON number, so it goes out as its
    // check-value text.
    case eSettingType::UInt64: return cLineWriter::CheckValueText(*SettingField<std::uint64_t>(p, info));
    case eSettingType::String:
      return info.Secret() && !reveal ? kHiddenSecret : *SettingField<QString>(p, info);
    case eSettingType::StringList:
      return ListJson(*SettingField<TMyTntStringList>(p, info), IsCommandList(info));
    case eSettingType::IntList: {
      QJsonArray array;
      for (std::int32_t number : *SettingField<QList<std::int32_t>>(p, info)) array.append(number);
      return array;
    }
  }
  // Reached only for a type outside the cases, giving a null JSON value.
  return {};
}

QJsonArray BatchProfilesJson(const cBatchProfiles &profiles) {
  QJsonArray array;
  for (int i = 0; i < profiles.Count(); ++i) {
    QJsonObject entry;
    // Drives and Directories may be shorter than FileNames; a missing entry shows as an empty
    // string.
    entry[QStringLiteral("Drive")] = i < profiles.Drives.Count() ? profiles.Drives[i] : QString();
    entry[QStringLiteral("Directory")] =
        i < profiles.Directories.Count() ? profiles.Directories[i] : QString();
    entry[QStringLiteral("FileName")] = profiles.FileNames[i];
    // The continue condition is the object stored beside each file name.
    entry[QStringLiteral("ContinueCondition")] = profiles.FileNames.Objects(i);
    array.append(entry);
  }
  return array;
}

// A whole number in decimal within [low, high].
bool ParseNumber(const QString &text, qint64 low, qint64 high, qint64 &number) {
  bool ok = false;
  // Surrounding blanks are trimmed and only decimal is read, so " 12 " passes while "0x10" and
  // "1e3" fail.
  number = text.trimmed().toLongLong(&ok, 10);
  return ok && number >= low && number <= high;
}

QString NeedsNumber(const QString &name, qint64 low, qint64 high) {
  return QStringLiteral("%1 needs a whole number from %2 to %3").arg(name).arg(low).arg(high);
}

bool ParseCheckValue(const QString &text, std::uint64_t &value) {
  cLineReader reader({text});
  value = 0;
  reader.CheckValue(value);
  // The reader leaves `value` at 0 when it reads nothing, so a zero result counts only when the
  // text is exactly the zero value's own text.
  return value != 0 || text == cLineWriter::CheckValueText(0);
}

// A schedule word: a 32-bit integer, signed or unsigned (bit 31 marks an inactive entry).
bool ParseScheduleWord(const QString &text, std::int32_t &word) {
  qint64 number = 0;
  // Both spellings of the same word are accepted: 4294967295 and -1 both become the word -1.
  if (!ParseNumber(text, -2147483648LL, 4294967295LL, number)) return false;
  word = std::int32_t(std::uint32_t(number));
  return true;
}

}  // namespace

QJsonObject DumpObject(const cParameters &p, bool reveal) {
  QJsonObject object;
  const bool batch = p.FileKind == kFileBatch;
  // The Batch group is taken only for batch files, and every other group only for profiles.
  for (const cSettingInfo &info : SettingRegistry())
    if ((info.Group == eSettingGroup::Batch) == batch) object[info.Name] = SettingJson(p, info, reveal);
  if (batch) object[QStringLiteral("Profiles")] = BatchProfilesJson(p.BatchParameters.Profiles);
  object[QStringLiteral("FileKind")] = int(p.FileKind);
  object[QStringLiteral("Converted")] = p.Converted;
  return object;
}

const cSettingInfo *FindFileSetting(const cParameters &p, const QString &name) {
  // Which lookup runs depends on the file's kind, so a batch setting's name is not found in a
  // profile and the reverse.
  return p.FileKind == kFileBatch ? FindSetting(name, eSettingGroup::Batch) : FindProfileSetting(name);
}

bool ParseScalar(const cSettingInfo &info, const QString &text, QVariant &value, QString &problem) {
  qint64 number = 0;
  switch (info.Type) {
    case eSettingType::Bool:
      // Only the exact texts are accepted, so "True" fails. On any failure `value` is left as it
      // was.
      if (text == u"true" || text == u"1") value = true;
      else if (text == u"false" || text == u"0") value = false;
      else problem = info.Name + QStringLiteral(" needs true or false");
      break;
    case eSettingType::Byte:
      if (ParseNumber(text, 0, 255, number)) value = int(number);
      else problem = NeedsNumber(info.Name, 0, 255);
      break;
    case eSettingType::UInt16:
      if (ParseNumber(text, 0, 65535, number)) value = int(number);
      else problem = NeedsNumber(info.Name, 0, 65535);
      break;
    case eSettingType::Int32:
      if (ParseNumber(text, -2147483648LL, 2147483647LL, number)) value = int(number);
      else problem = NeedsNumber(info.Name, -2147483648LL, 2147483647LL);
      break;
    case eSettingType::UInt64: {
      std::uint64_t check = 0;
      if (ParseCheckValue(text, check)) value = qulonglong(check);
      else problem = info.Name + QStringLiteral(" needs 16 hexadecimal digits as \"0123 4567 89AB CDEF\"");
      break;
    }
    case eSettingType::String:
      if (text.contains(u'\r') || text.contains(u'\n'))
        problem = info.Name + QStringLiteral(" cannot hold a line break");
      else
        value = IsDirectorySetting(info) ? Native(text) : text;
      break;
    case eSettingType::StringList:
    case eSettingType::IntList:
      problem = info.Name + QStringLiteral(" is a list; use add or remove");
      break;
  }
  // Success is judged by `problem` being empty, so the caller must pass it in empty.
  return problem.isEmpty();
}

bool AddListEntry(cParameters &p, const cSettingInfo &info, const QString &entry, QString &problem) {
  // Integer lists are schedule words, with the same range as ParseScheduleWord.
  if (info.Type == eSettingType::IntList) {
    std::int32_t word = 0;
    if (!ParseScheduleWord(entry, word)) {
      problem = NeedsNumber(info.Name, -2147483648LL, 4294967295LL);
      return false;
    }
    SettingField<QList<std::int32_t>>(p, info)->append(word);
    return true;
  }
  if (info.Type != eSettingType::StringList) {
    problem = info.Name + QStringLiteral(" is not a list; use set");
    return false;
  }
  if (entry.contains(u'\r') || entry.contains(u'\n')) {
    problem = info.Name + QStringLiteral(" cannot hold a line break");
    return false;
  }
  TMyTntStringList &list = *SettingField<TMyTntStringList>(p, info);
  // "*5" adds an empty command carrying the delay 5. An empty entry in a command list is refused.
  if (IsCommandList(info) && entry.startsWith(u'*'))
    list.Add(QString(), cLineReader::ToInt(entry.mid(1)));
  else if (IsCommandList(info) && entry.isEmpty())
    problem = info.Name + QStringLiteral(" needs a command line or a delay such as \"*5\"");
  else
    list.Add(IsDirectorySetting(info) ? Native(entry) : entry);
  // As in ParseScalar, `problem` must arrive empty.
  return problem.isEmpty();
}

bool RemoveListEntry(cParameters &p, const cSettingInfo &info, const QString &entry, QString &problem) {
  int index = -1;
  if (info.Type == eSettingType::IntList) {
    std::int32_t word = 0;
    auto &list = *SettingField<QList<std::int32_t>>(p, info);
    // Only the first equal word is removed. Text that is not a number leaves index at -1 and gets
    // the "no entry" message.
    if (ParseScheduleWord(entry, word) && (index = int(list.indexOf(word))) >= 0) list.removeAt(index);
  } else if (info.Type == eSettingType::StringList) {
    TMyTntStringList &list = *SettingField<TMyTntStringList>(p, info);
    // The entry is turned into the native form first, so "a\b" finds a stored "a/b".
    const QString wanted = IsDirectorySetting(info) ? Native(entry) : entry;
    for (int i = 0; i < list.Count() && index < 0; ++i) {
      // Command entries are compared in their file form, so "*5" finds a delay entry.
      const QString stored = IsCommandList(info) ? cLineWriter::CommandText(list[i], list.Objects(i)) : list[i];
      if (stored == wanted) index = i;
    }
    // For a sorted list, when no exact match turns up, the list's own IndexOf is used as a
    // fallback.
    if (index < 0 && list.Sorted()) index = list.IndexOf(wanted);
    if (index >= 0) list.Delete(index);
  } else {
    problem = info.Name + QStringLiteral(" is not a list; use set");
    return false;
  }
  if (index < 0) problem = QStringLiteral("%1 has no entry \"%2\"").arg(info.Name, entry);
  return index >= 0;
}

}  // namespace pelmar
