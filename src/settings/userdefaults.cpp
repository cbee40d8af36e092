/*
 * Moves the options-file user defaults into and out of a cParameters by walking the setting
 * registry. For each setting marked as coming from the options, ReadOne and WriteOne switch on its
 * type to the matching cIniFile read or write in the section Options. Reading applies the built-in
 * default first, so a missing or unusable key leaves that default.
 */
#include "settings/userdefaults.h"

#include "settings/inifile.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/settingregistry.h"

namespace pelmar {
namespace {

// Replaces the default already in the setting by the stored value when there is a valid one.
void ReadOne(cParameters &p, const cIniFile &ini, const cSettingInfo &info) {
  const QStringView s = kSectionOptions;
  if (!ini.Value(s, info.Name)) return;
  switch (info.Type) {
    case eSettingType::Bool: {
      bool *field = SettingField<bool>(p, info);
      *field = ini.ReadBool(s, info.Name, *field);
      return;
    }
    case eSettingType::Byte:
    case eSettingType::Int32:
    case eSettingType::UInt16: {
      // The three integer types share one path through int, so the narrower fields rely on
      // SetSettingValue to enforce their range.
      const int current = SettingValue(p, info).toInt();
      // SetSettingValue refuses a value that does not fit the field; the default stays.
      SetSettingValue(p, info, ini.ReadInteger(s, info.Name, current));
      return;
    }
    case eSettingType::UInt64: {
      // UInt64 settings are stored as a check value rather than as a plain integer.
      std::uint64_t *field = SettingField<std::uint64_t>(p, info);
      *field = ini.ReadCheckValue(s, info.Name, *field);
      return;
    }
    case eSettingType::String: {
      QString *field = SettingField<QString>(p, info);
      *field = info.Secret() ? ini.ReadScrambled(s, info.Name, *field) : ini.ReadString(s, info.Name, *field);
      return;
    }
    case eSettingType::StringList:
    case eSettingType::IntList:
      return;  // no list is a user default
  }
}

void WriteOne(const cParameters &p, cIniFile &ini, const cSettingInfo &info) {
  const QStringView s = kSectionOptions;
  switch (info.Type) {
    case eSettingType::Bool: ini.WriteBool(s, info.Name, *SettingField<bool>(p, info)); return;
    case eSettingType::Byte:
    case eSettingType::Int32:
    case eSettingType::UInt16: ini.WriteInteger(s, info.Name, SettingValue(p, info).toInt()); return;
    case eSettingType::UInt64: ini.WriteCheckValue(s, info.Name, *SettingField<std::uint64_t>(p, info)); return;
    case eSettingType::String: {
      const QString &value = *SettingField<QString>(p, info);
      if (info.Secret())
        ini.WriteScrambled(s, info.Name, value);
      else
        ini.WriteString(s, info.Name, value);
      return;
    }
    // Lists are never written, matching ReadOne.
    case eSettingType::StringList:
    case eSettingType::IntList:
      return;
  }
}

}  // namespace

void ReadUserDefaults(cParameters &parameters, const cIniFile &ini) {
  for (const cSettingInfo &info : SettingRegistry()) {
    if (!info.FromOptions()) continue;
    // The built-in default is applied before the read, so a setting absent from the file ends with
    // its default rather than with the value `parameters` held before.
    ApplySettingDefault(parameters, info);
    ReadOne(parameters, ini, info);
  }
}

void WriteUserDefaults(const cParameters &parameters, cIniFile &ini) {
  for (const cSettingInfo &info : SettingRegistry())
    if (info.FromOptions()) WriteOne(parameters, ini, info);
}

void WriteUserDefault(const cParameters &parameters, cIniFile &ini, const cSettingInfo &info) {
  // A setting not marked for the options is ignored.
  if (info.FromOptions()) WriteOne(parameters, ini, info);
}

void LoadUserDefaults(cParameters &parameters) {
  ReadUserDefaults(parameters, ReadOptionsFile(parameters.OptionsFile));
}

}  // namespace pelmar
