// The registry of settings: every profile, preview, log and batch setting of cParameters by its
// name, with its type, its group, its default and an accessor to the member. The options file,
// the console commands (dump, set) and the display tree reach settings by name through it.
//
// Order: the profile settings whose default comes from the section "Options" of the options
// file (flag kSettingFromOptions) appear in the order in which that section is read and
// written; the other profile settings, the preview, log and batch settings follow.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>
#include <type_traits>

#include "settings/parameters.h"

namespace pelmar {

enum class eSettingType : std::uint8_t {
  Bool,        // bool
  Byte,        // std::uint8_t
  Int32,       // std::int32_t
  UInt16,      // std::uint16_t
  UInt64,      // std::uint64_t
  String,      // QString
  StringList,  // TMyTntStringList
  IntList,     // QList<std::int32_t>
};

enum class eSettingGroup : std::uint8_t { Profile, Preview, Log, Batch };

enum eSettingFlag : std::uint8_t {
  kSettingFromOptions = 0x01,     // default read from the section "Options"
  kSettingSecret = 0x02,          // a password or key: stored scrambled, hidden in displays
  kSettingDefaultToday = 0x04,    // the default is today's day number (AbsoluteAge)
  kSettingDefaultPrinter = 0x08,  // the default is the current printer (PrinterName)
};

struct cSettingInfo {
  QString Name;
  eSettingType Type;
  eSettingGroup Group;
  std::uint8_t Flags;
  QVariant Default;  // the default of a scalar setting; lists default to empty
  void *(*Field)(cParameters &);

  bool FromOptions() const { return Flags & kSettingFromOptions; }
  bool Secret() const { return Flags & kSettingSecret; }
  bool IsList() const { return Type == eSettingType::StringList || Type == eSettingType::IntList; }
};

// All settings, in the order described above. Built once; never changes.
const QList<cSettingInfo> &SettingRegistry();

// The setting of the group with that exact name, or nullptr.
const cSettingInfo *FindSetting(QStringView name, eSettingGroup group);
// A setting of a profile: searched among the profile, then the preview, then the log settings.
const cSettingInfo *FindProfileSetting(QStringView name);

// The member of the setting, typed; nullptr when T is not the setting's type.
template <typename T>
T *SettingField(cParameters &parameters, const cSettingInfo &info);
template <typename T>
const T *SettingField(const cParameters &parameters, const cSettingInfo &info) {
  return SettingField<T>(const_cast<cParameters &>(parameters), info);
}

// The value as a QVariant: bool, int (Bool, Byte, Int32, UInt16), qulonglong (UInt64), QString,
// QStringList (StringList; the attached integers are left out) or QVariantList of int (IntList).
QVariant SettingValue(const cParameters &parameters, const cSettingInfo &info);
// Sets the value from a QVariant of a convertible type. Returns false, changing nothing, when
// the value does not convert or does not fit the type (a Byte above 255, for instance).
// A StringList takes a QStringList and keeps the list's mode (a sorted list sorts it).
bool SetSettingValue(cParameters &parameters, const cSettingInfo &info, const QVariant &value);
// Gives the setting its default (lists are emptied). Today and the printer come from the
// parameters' Clock and CurrentPrinter.
void ApplySettingDefault(cParameters &parameters, const cSettingInfo &info);

// ----- implementation of the typed access -----
namespace detail {
template <typename T>
constexpr eSettingType SettingTypeOf() {
  if constexpr (std::is_same_v<T, bool>) return eSettingType::Bool;
  else if constexpr (std::is_same_v<T, std::uint8_t>) return eSettingType::Byte;
  else if constexpr (std::is_same_v<T, std::int32_t>) return eSettingType::Int32;
  else if constexpr (std::is_same_v<T, std::uint16_t>) return eSettingType::UInt16;
  else if constexpr (std::is_same_v<T, std::uint64_t>) return eSettingType::UInt64;
  else if constexpr (std::is_same_v<T, QString>) return eSettingType::String;
  else if constexpr (std::is_same_v<T, TMyTntStringList>) return eSettingType::StringList;
  else {
    static_assert(std::is_same_v<T, QList<std::int32_t>>, "not a setting type");
    return eSettingType::IntList;
  }
}
}  // namespace detail

template <typename T>
T *SettingField(cParameters &parameters, const cSettingInfo &info) {
  if (info.Type != detail::SettingTypeOf<T>()) return nullptr;
  return static_cast<T *>(info.Field(parameters));
}

}  // namespace pelmar
