/*
 * Gives every setting in the registry a random value and compares two cParameters setting by
 * setting, for round-trip tests of the profile and batch formats. FillProfile and FillBatch walk
 * SettingRegistry, split on the Batch group, and reach each field through SettingField by its
 * declared type. FillBatch also fills the batch profile lists. All randomness comes from one
 * seeded mt19937, so the same seed and call order give the same settings. ProfileDifferences and
 * BatchDifferences turn each value into text and report "name: a != b" for every mismatch.
 */
#include "formatrandom.h"

#include <QStringList>

namespace pelmar::test {
namespace {

// Settings named here get texts without backslashes from Text, since a directory cannot carry '\'
// in the file.
bool IsDirectorySetting(const QString &name) {
  return name == u"SearchDirectories" || name == u"ExcludeDirectories" ||
         name == u"DestDirectory" || name == u"PathOffset";
}

bool IsCommandList(const QString &name) {
  return name == u"BeforeCommands" || name == u"AfterCommands";
}

// Each entry is written as text#object and the entries are joined with '|'. The attached integers
// therefore take part in the comparison.
QString ListText(const TMyTntStringList &list) {
  QStringList parts;
  for (const auto &entry : list.Entries()) parts << entry.Text + u'#' + QString::number(entry.Object);
  return parts.join(u'|');
}

// String lists are read from the field directly so their attached integers are kept. Other types
// go through SettingValue, and a variant list is joined with commas.
QString ValueText(const cParameters &p, const cSettingInfo &info) {
  if (info.Type == eSettingType::StringList)
    return ListText(*SettingField<TMyTntStringList>(p, info));
  const QVariant value = SettingValue(p, info);
  return value.typeId() == QMetaType::QVariantList ? value.toStringList().join(u',') : value.toString();
}

// The batch flag picks one half of the registry. Walking the registry in order keeps the list of
// differences in a stable order.
QStringList Differences(const cParameters &a, const cParameters &b, bool batch) {
  QStringList out;
  for (const cSettingInfo &info : SettingRegistry()) {
    if ((info.Group == eSettingGroup::Batch) != batch) continue;
    const QString va = ValueText(a, info), vb = ValueText(b, info);
    if (va != vb) out << info.Name + QStringLiteral(": ") + va + QStringLiteral(" != ") + vb;
  }
  return out;
}

}  // namespace

// The target length is drawn from 0 to maxLength in UTF-16 units. A surrogate pair picked last can
// overshoot it by one. Half of the non-directory texts have their slashes turned into backslashes.
QString cRandomSettings::Text(int maxLength, bool directory) {
  // ASCII, Latin-1, Windows-1252 specials, other planes (as surrogate pairs), blanks and tabs.
  static const QString kPool = QStringLiteral("aZ09 ._-%*?:;\t/\u00e9\u00df\u00ff\u20ac\u0153\u0416\u4e2d\U0001F600\"'<>&|");
  const int length = Below(maxLength + 1);
  QString text;
  while (text.size() < length) {
    const int i = Below(int(kPool.size()));
    // A low surrogate picked alone is skipped, so a pair is never split. The next line can read i
    // + 1 because each high surrogate in the pool is followed by its low half.
    if (kPool[i].isLowSurrogate()) continue;
    text += kPool[i];
    if (kPool[i].isHighSurrogate()) text += kPool[i + 1];
  }
  if (!directory && Coin()) text.replace(u'/', u'\\');
  return text;
}

QString cRandomSettings::Secret(int maxLength) {
  // Between 0 and maxLength units, each drawn on its own. So line breaks and unpaired surrogates
  // can occur, unlike in Text.
  const int length = Below(maxLength + 1);
  QString text;
  for (int i = 0; i < length; ++i) text += QChar(char16_t(Below(0xFFFF)));  // every unit below 0xFFFF
  return text;
}

// Fills up to five entries. Command lists mix delays, which are empty text with a number, and
// commands. An empty command, or one beginning with '*', gets an 'x' in front so it stays a
// command.
void cRandomSettings::FillList(TMyTntStringList &list, const QString &name) {
  list.Clear();
  const int count = Below(6);
  for (int i = 0; i < count; ++i) {
    if (!IsCommandList(name)) {
      list.Add(Text(30, IsDirectorySetting(name)));
    } else if (Coin()) {
      list.Add(QString(), Int());  // a delay: empty text, seconds attached
    } else {
      QString command = Text(40);
      if (command.isEmpty() || command.startsWith(u'*')) command.prepend(u'x');
      list.Add(command);
    }
  }
}

void cRandomSettings::FillSetting(cParameters &p, const cSettingInfo &info) {
  switch (info.Type) {
    case eSettingType::Bool: *SettingField<bool>(p, info) = Coin(); break;
    case eSettingType::Byte: *SettingField<std::uint8_t>(p, info) = std::uint8_t(Below(256)); break;
    case eSettingType::UInt16: *SettingField<std::uint16_t>(p, info) = std::uint16_t(Below(65536)); break;
    // mt19937 yields 32 bits per call, so two draws, one shifted up by 32, cover the full 64-bit
    // range.
    case eSettingType::UInt64:
      *SettingField<std::uint64_t>(p, info) = (std::uint64_t(m_rng()) << 32) | m_rng();
      break;
    case eSettingType::Int32: {
      std::int32_t value = Int();
      // Values the reader changes on purpose: AutoShutdown above 3, ViewerKind 2.
      if (info.Name == u"AutoShutdown" && value > 3) value = Below(4);
      if (info.Name == u"ViewerKind" && value == 2) value = 4;
      *SettingField<std::int32_t>(p, info) = value;
      break;
    }
    case eSettingType::String:
      *SettingField<QString>(p, info) =
          info.Secret() ? Secret(130) : Text(40, IsDirectorySetting(info.Name));
      break;
    case eSettingType::StringList: FillList(*SettingField<TMyTntStringList>(p, info), info.Name); break;
    case eSettingType::IntList: {
      auto &list = *SettingField<QList<std::int32_t>>(p, info);
      list.clear();
      for (int i = Below(5); i > 0; --i) list.append(Int());
      break;
    }
  }
}

// Fills only settings outside the Batch group; FillBatch covers the rest.
void cRandomSettings::FillProfile(cParameters &p) {
  for (const cSettingInfo &info : SettingRegistry())
    if (info.Group != eSettingGroup::Batch) FillSetting(p, info);
}

void cRandomSettings::FillBatch(cParameters &p) {
  for (const cSettingInfo &info : SettingRegistry())
    if (info.Group == eSettingGroup::Batch) FillSetting(p, info);
  // The profiles are cleared, then up to four entries are added to Drives, Directories and
  // FileNames together. The three lists therefore always have equal length.
  cBatchProfiles &profiles = p.BatchParameters.Profiles;
  profiles.Clear();
  for (int i = Below(5); i > 0; --i) {
    profiles.Drives.Add(Text(15));
    profiles.Directories.Add(Text(30, true));
    profiles.FileNames.Add(Text(20), Int());
  }
}

QStringList ProfileDifferences(const cParameters &a, const cParameters &b) {
  return Differences(a, b, false);
}

// The batch profile lists are compared as whole lists and are printed through ListText when they
// differ.
QStringList BatchDifferences(const cParameters &a, const cParameters &b) {
  QStringList out = Differences(a, b, true);
  const cBatchProfiles &pa = a.BatchParameters.Profiles, &pb = b.BatchParameters.Profiles;
  if (!(pa.Drives == pb.Drives)) out << QStringLiteral("Drives: ") + ListText(pa.Drives) + QStringLiteral(" != ") + ListText(pb.Drives);
  if (!(pa.Directories == pb.Directories))
    out << QStringLiteral("Directories: ") + ListText(pa.Directories) + QStringLiteral(" != ") + ListText(pb.Directories);
  if (!(pa.FileNames == pb.FileNames))
    out << QStringLiteral("FileNames: ") + ListText(pa.FileNames) + QStringLiteral(" != ") + ListText(pb.FileNames);
  return out;
}

}  // namespace pelmar::test
