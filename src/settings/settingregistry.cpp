/*
 * Builds a table of the named settings and reads or writes their fields through QVariant. Each
 * entry holds a name, value type, group, flags, default, and a function that locates the field
 * inside a cParameters. BuildRegistry creates the table once, taking defaults from a freshly
 * constructed cParameters. SettingRegistry keeps the table as a static, and FindSetting and
 * FindProfileSetting search it by name and group. SettingValue converts a field to a QVariant,
 * SetSettingValue converts back with range and type checks, and ApplySettingDefault restores one
 * setting, using the flags for the date and printer defaults.
 */
#include "settings/settingregistry.h"

#include <limits>

#include "platform/clock.h"

namespace pelmar {

namespace {

// Each instantiation yields a plain function pointer that returns that member's address in a given
// object, so every entry locates its field through the same signature.
template <auto Member>
void *ProfileField(cParameters &parameters) {
  return &(parameters.*Member);
}

// The same for a member of a nested record: first the record inside cParameters, then the member
// inside it.
template <auto Record, auto Member>
void *RecordField(cParameters &parameters) {
  return &((parameters.*Record).*Member);
}

template <typename T>
cSettingInfo MakeInfo(const char *name, eSettingGroup group, unsigned flags,
                      void *(*field)(cParameters &)) {
  // Default starts empty and BuildRegistry fills it once the whole table exists. The cast to eight
  // bits drops any flag above bit 7.
  return {QString::fromLatin1(name), detail::SettingTypeOf<T>(), group, std::uint8_t(flags),
          QVariant(), field};
}

// The member's type, from a pointer to member.
template <typename T, typename C>
T MemberType(T C::*);

// The name is stringised, so the registry name is exactly the member's name; every OPTION entry
// carries kSettingFromOptions plus the extra flags.
#define OPTION(name, flags)                                                                \
  MakeInfo<decltype(MemberType(&cParameters::name))>(#name, eSettingGroup::Profile,        \
                                                     kSettingFromOptions | (flags),        \
                                                     &ProfileField<&cParameters::name>)
// Also in the Profile group, but with no flags at all, so these entries lack kSettingFromOptions.
#define PROFILE(name)                                                                      \
  MakeInfo<decltype(MemberType(&cParameters::name))>(#name, eSettingGroup::Profile, 0,     \
                                                     &ProfileField<&cParameters::name>)
// The member type is taken from `type` while the field is reached through cParameters::record, so
// `type` must be that record's type; the group is given as a bare enumerator name.
#define RECORD(record, type, group, name, flags)                                           \
  MakeInfo<decltype(MemberType(&type::name))>(                                             \
      #name, eSettingGroup::group, (flags), &RecordField<&cParameters::record, &type::name>)

// The table keeps the order written here, which is the order every lookup walks.
QList<cSettingInfo> BuildRegistry() {
  // Names repeat across groups (ShowPreview, AutoRun and others are in both Profile and Batch), so
  // a name alone does not identify an entry; lookups also match the group.
  QList<cSettingInfo> registry = {
      OPTION(TouchSrc, 0),
      OPTION(TouchDest, 0),
      OPTION(Attributes, 0),
      OPTION(ShortenPaths, 0),
      OPTION(PathOffset, 0),
      OPTION(CreateSrcDirs, 0),
      OPTION(CreateDestDirs, 0),
      OPTION(DeleteEmptySrcDirs, 0),
      OPTION(DeleteEmptyDestDirs, 0),
      OPTION(CreateAllSrcDirs, 0),
      OPTION(CreateAllDestDirs, 0),
      OPTION(TransferDirProperties, 0),
      OPTION(AgeMode, 0),
      OPTION(RelativeAge, 0),
      OPTION(AbsoluteAge, kSettingDefaultToday),
      OPTION(SizeMode, 0),
      OPTION(Size1Value, 0),
      OPTION(Size1Unit, 0),
      OPTION(Size2Value, 0),
      OPTION(Size2Unit, 0),
      OPTION(OrphanModeD1, 0),
      OPTION(OrphanModeD2, 0),
      OPTION(OrphanModeB, 0),
      OPTION(OrphanModeS1, 0),
      OPTION(OrphanModeS2, 0),
      OPTION(ListSkip, 0),
      OPTION(EnforceBackward, 0),
      OPTION(SortMode, 0),
      OPTION(ReverseOrder, 0),
      OPTION(MidnightHours, 0),
      OPTION(Percentage, 0),
      OPTION(PercentageThreshold, 0),
      OPTION(PercentageCount, 0),
      OPTION(DoubleModificationsWarn, 0),
      OPTION(DoubleModificationsDefault, 0),
      OPTION(SizeDifferencesCompare, 0),
      OPTION(SizeDifferencesFactor, 0),
      OPTION(SizeDifferencesWarn, 0),
      OPTION(SizeDifferencesDefault, 0),
      OPTION(CompareProperties, 0),
      OPTION(ShowPreview, 0),
      OPTION(Verify, 0),
      OPTION(ShowSummary, 0),
      OPTION(Problem1Message, 0),
      OPTION(Problem1Sound, 0),
      OPTION(Problem1Beep, 0),
      OPTION(Problem1File, 0),
      OPTION(Problem2Message, 0),
      OPTION(Problem2Sound, 0),
      OPTION(Problem2Beep, 0),
      OPTION(Problem2File, 0),
      OPTION(Problem3Message, 0),
      OPTION(Problem3Sound, 0),
      OPTION(Problem3Beep, 0),
      OPTION(Problem3File, 0),
      OPTION(Problem4Message, 0),
      OPTION(Problem4Sound, 0),
      OPTION(Problem4Beep, 0),
      OPTION(Problem4File, 0),
      OPTION(ShowExtra, 0),
      OPTION(SlowDown, 0),
      OPTION(MonitorPulse, 0),
      OPTION(WakeUp, 0),
      OPTION(VerifyErrors, 0),
      OPTION(Retry, 0),
      OPTION(Event1Sound, 0),
      OPTION(Event1Beep, 0),
      OPTION(Event1File1, 0),
      OPTION(Event1Message, 0),
      OPTION(Event1Centered, 0),
      OPTION(Event1File2, 0),
      OPTION(Event2Sound, 0),
      OPTION(Event2Beep, 0),
      OPTION(Event2File1, 0),
      OPTION(Event2Message, 0),
      OPTION(Event2Centered, 0),
      OPTION(Event2File2, 0),
      OPTION(Event3Sound, 0),
      OPTION(Event3Beep, 0),
      OPTION(Event3File, 0),
      OPTION(Event4Sound, 0),
      OPTION(Event4Beep, 0),
      OPTION(Event4File, 0),
      OPTION(Event5Sound, 0),
      OPTION(Event5Beep, 0),
      OPTION(Event5File, 0),
      OPTION(AutoRun, 0),
      OPTION(AutoApp, 0),
      OPTION(AppName, 0),
      OPTION(AutoSense1, 0),
      OPTION(AutoSense2, 0),
      OPTION(AutoMonitor, 0),
      OPTION(AutoHook, 0),
      OPTION(AutoExit, 0),
      OPTION(AutoShutdown, 0),
      OPTION(SrcUserName, 0),
      OPTION(SrcPassword, kSettingSecret),
      OPTION(DestUserName, 0),
      OPTION(DestPassword, kSettingSecret),
      OPTION(BrowseNetwork, 0),
      OPTION(DiskInfo, 0),
      OPTION(TimeDifference, 0),
      OPTION(IgnoreDST, 0),
      OPTION(UseUTC, 0),
      OPTION(AlternativeLabel, 0),
      OPTION(NoDialup, 0),
      OPTION(SafeCopy, 0),
      OPTION(CopyBufferAuto, 0),
      OPTION(CopyBufferSize, 0),
      OPTION(TransferPermissions, 0),
      OPTION(TransferOwner, 0),
      OPTION(ClearArchiveBit, 0),
      OPTION(Recycle, 0),
      OPTION(TrayIcon, 0),
      OPTION(SyncSounds, 0),
      OPTION(DirZlib, 0),
      OPTION(DirZlibCompression, 0),
      OPTION(DirAes, 0),
      OPTION(DirAesStrength, 0),
      OPTION(DirAesMnemonic, 0),
      OPTION(DirAesStorage, 0),
      OPTION(DirAesKey, kSettingSecret),
      OPTION(DirAesFileName, 0),
      OPTION(DirAesBinary, 0),
      OPTION(DirAesEject, 0),
      OPTION(DirAesShow, 0),
      OPTION(DirAesHash, 0),
      OPTION(DirAesTestFileName, 0),
      OPTION(ZipCompression, 0),
      OPTION(ZipEncrypt, 0),
      OPTION(ZipPassword, kSettingSecret),
      OPTION(ZipTempMode, 0),
      OPTION(ZipTempLocation, 0),
      OPTION(ZipAddVariation, 0),
      OPTION(ZipLogDrops, 0),
      OPTION(ZipAesEncryption, 0),
      OPTION(ZipSplitMergeDrive, 0),
      OPTION(ZipMerge, 0),
      OPTION(ZipMergeTouch, 0),
      OPTION(ZipMergeNotExist, 0),
      OPTION(ZipMergeEject, 0),
      OPTION(ZipMergeNotLast, 0),
      OPTION(ZipSplit, 0),
      OPTION(ZipSplitTouch, 0),
      OPTION(ZipSplitDifferences, 0),
      OPTION(ZipSplitWarn, 0),
      OPTION(ZipSplitEject, 0),
      OPTION(ZipSplitNotLast, 0),
      OPTION(ZipSplitDelete, 0),
      OPTION(FtpPort, 0),
      OPTION(FtpTimeOut, 0),
      OPTION(FtpUseList, 0),
      OPTION(FtpCopyList, 0),
      OPTION(FtpUseMdtm, 0),
      OPTION(FtpServerLocal, 0),
      OPTION(FtpFixFuture, 0),
      OPTION(FtpPassive, 0),
      OPTION(FtpLogComm, 0),
      OPTION(OptionsPage, 0),
      // the profile settings with fixed defaults
      PROFILE(SrcDrive),
      PROFILE(SearchDirectories),
      PROFILE(ExcludeDirectories),
      PROFILE(CompareFiles),
      PROFILE(EnforceFiles),
      PROFILE(DeleteFiles),
      PROFILE(ExcludeFiles),
      PROFILE(DestType),
      PROFILE(DestDrive),
      PROFILE(DestDirectory),
      PROFILE(DestZipName),
      PROFILE(DestServer),
      PROFILE(Variation),
      PROFILE(DiskLabel),
      PROFILE(DiskFormat),
      PROFILE(DiskEject),
      PROFILE(Schedule),
      PROFILE(BeforeCommands),
      PROFILE(AfterCommands),
      PROFILE(FtpTls),
      PROFILE(FtpCertificateFile),
      // preview
      RECORD(PreviewParameters, cPreviewParameters, Preview, OpenFolders, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, OneLine, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, FilterDoubleModifications, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, FilterSizeDifferences, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, FilterDifferentProperties, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, FilterPathTooLong, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, FilterForward, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, FilterSkip, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, FilterDelete, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, FilterBackward, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, Block1System, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, Block1Color, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, Block2System, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, Block2Color, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, ForwardSystem, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, ForwardColor, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, SkipSystem, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, SkipColor, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, DeleteSystem, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, DeleteColor, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, BackwardSystem, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, BackwardColor, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, ForcePaths, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, FontName, 0),
      RECORD(PreviewParameters, cPreviewParameters, Preview, FontSize, 0),
      // log
      RECORD(LogParameters, cLogParameters, Log, Active, 0),
      RECORD(LogParameters, cLogParameters, Log, FileName, 0),
      RECORD(LogParameters, cLogParameters, Log, Daily, 0),
      RECORD(LogParameters, cLogParameters, Log, Append, 0),
      RECORD(LogParameters, cLogParameters, Log, Limit, 0),
      RECORD(LogParameters, cLogParameters, Log, LimitValue, 0),
      RECORD(LogParameters, cLogParameters, Log, LimitUnit, 0),
      RECORD(LogParameters, cLogParameters, Log, Processed, 0),
      RECORD(LogParameters, cLogParameters, Log, Stamp, 0),
      RECORD(LogParameters, cLogParameters, Log, NoNormal, 0),
      RECORD(LogParameters, cLogParameters, Log, Search, 0),
      RECORD(LogParameters, cLogParameters, Log, Abridge, 0),
      RECORD(LogParameters, cLogParameters, Log, Viewer1, 0),
      RECORD(LogParameters, cLogParameters, Log, Email1, 0),
      RECORD(LogParameters, cLogParameters, Log, Printer1, 0),
      RECORD(LogParameters, cLogParameters, Log, Viewer2, 0),
      RECORD(LogParameters, cLogParameters, Log, Email2, 0),
      RECORD(LogParameters, cLogParameters, Log, Printer2, 0),
      RECORD(LogParameters, cLogParameters, Log, ViewerKind, 0),
      RECORD(LogParameters, cLogParameters, Log, ViewerProgram, 0),
      RECORD(LogParameters, cLogParameters, Log, ViewerSwitches, 0),
      RECORD(LogParameters, cLogParameters, Log, SenderName, 0),
      RECORD(LogParameters, cLogParameters, Log, SenderAddress, 0),
      RECORD(LogParameters, cLogParameters, Log, Recipient1Name, 0),
      RECORD(LogParameters, cLogParameters, Log, Recipient1Address, 0),
      RECORD(LogParameters, cLogParameters, Log, Recipient2Name, 0),
      RECORD(LogParameters, cLogParameters, Log, Recipient2Address, 0),
      RECORD(LogParameters, cLogParameters, Log, Recipient3Name, 0),
      RECORD(LogParameters, cLogParameters, Log, Recipient3Address, 0),
      RECORD(LogParameters, cLogParameters, Log, Subject, 0),
      RECORD(LogParameters, cLogParameters, Log, SmtpServer, 0),
      RECORD(LogParameters, cLogParameters, Log, SmtpLogin, 0),
      RECORD(LogParameters, cLogParameters, Log, SmtpUserName, 0),
      RECORD(LogParameters, cLogParameters, Log, SmtpPassword, kSettingSecret),
      RECORD(LogParameters, cLogParameters, Log, SmtpPort, 0),
      RECORD(LogParameters, cLogParameters, Log, SmtpTls, 0),
      RECORD(LogParameters, cLogParameters, Log, SmtpTlsMethod, 0),
      RECORD(LogParameters, cLogParameters, Log, PrinterName, kSettingDefaultPrinter),
      RECORD(LogParameters, cLogParameters, Log, PrinterFontName, 0),
      RECORD(LogParameters, cLogParameters, Log, PrinterFontSize, 0),
      RECORD(LogParameters, cLogParameters, Log, SmtpCertificateFile, 0),
      // batch file
      RECORD(BatchParameters, cBatchParameters, Batch, OverrideChecks, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, ShowPreview, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, ShowSummary, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, OverrideProblems, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, Problem1Message, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, Problem1Sound, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, Problem2Message, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, Problem2Sound, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, Problem3Message, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, Problem3Sound, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, Problem4Message, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, Problem4Sound, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, AutoRun, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, AutoHook, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, AutoExit, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, AutoShutdown, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, TrayIcon, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, Schedule, 0),
      RECORD(BatchParameters, cBatchParameters, Batch, OptionsPage, 0),
  };
  // The defaults are the values of a freshly made object: the member initialisers of
  // parameters.h are the one place where they are written down.
  const cParameters pristine;
  // Lists keep an empty Default, because ApplySettingDefault clears them instead. Entries flagged
  // for today or the printer still get a stored value here, but ApplySettingDefault checks their
  // flags first and does not use it.
  for (cSettingInfo &info : registry)
    if (!info.IsList()) info.Default = SettingValue(pristine, info);
  return registry;
}

#undef OPTION
#undef PROFILE
#undef RECORD

// The value is read as a 64-bit integer and checked against T's range before the store; for
// std::uint8_t, both 256 and -1 are rejected. On any failure the field keeps its old value and
// false is returned.
template <typename T>
bool SetInteger(void *field, const QVariant &value) {
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  if (!ok || number < qlonglong(std::numeric_limits<T>::min()) ||
      number > qlonglong(std::numeric_limits<T>::max()))
    return false;
  *static_cast<T *>(field) = T(number);
  return true;
}

bool SetBool(void *field, const QVariant &value) {
  // A bool variant is taken as it is. Anything else must convert to an integer, where 0 means
  // false and any other number true, so "2" sets true and "yes" fails without touching the field.
  if (value.typeId() == QMetaType::Bool) {
    *static_cast<bool *>(field) = value.toBool();
    return true;
  }
  bool ok = false;
  const qlonglong number = value.toLongLong(&ok);
  if (!ok) return false;
  *static_cast<bool *>(field) = number != 0;
  return true;
}

bool SetIntList(void *field, const QVariant &value) {
  // Any value convertible to a QVariantList is accepted; each item must then be an integer in the
  // range checked below.
  if (!value.canConvert<QVariantList>()) return false;
  // Items are collected in a local list, so one bad item leaves the field untouched.
  QList<std::int32_t> numbers;
  for (const QVariant &item : value.toList()) {
    bool ok = false;
    const qlonglong number = item.toLongLong(&ok);
    // Schedule words use bit 31, so unsigned 32-bit values are taken as their signed form.
    if (!ok || number < std::numeric_limits<std::int32_t>::min() ||
        number > qlonglong(std::numeric_limits<std::uint32_t>::max()))
      return false;
    // For example, 2147483648 (bit 31 alone, the switched-off bit) is stored as -2147483648, the
    // same bit pattern that a negative input of that value gives.
    numbers.append(std::int32_t(std::uint32_t(number)));
  }
  *static_cast<QList<std::int32_t> *>(field) = numbers;
  return true;
}

}  // namespace

const QList<cSettingInfo> &SettingRegistry() {
  // A function-local static is built on the first call, and the language runs that initialisation
  // once even with concurrent callers; the pointers FindSetting returns stay valid for the rest of
  // the program.
  static const QList<cSettingInfo> registry = BuildRegistry();
  return registry;
}

const cSettingInfo *FindSetting(QStringView name, eSettingGroup group) {
  // A linear search; the name comparison is exact and case-sensitive, and the first entry of the
  // group that matches is returned.
  for (const cSettingInfo &info : SettingRegistry())
    if (info.Group == group && info.Name == name) return &info;
  return nullptr;
}

const cSettingInfo *FindProfileSetting(QStringView name) {
  // Profile, Preview and Log are searched in that order and the first hit wins. Batch entries are
  // never found this way, so a name such as ShowPreview resolves to the profile entry.
  for (eSettingGroup group : {eSettingGroup::Profile, eSettingGroup::Preview, eSettingGroup::Log})
    if (const cSettingInfo *info = FindSetting(name, group)) return info;
  return nullptr;
}

QVariant SettingValue(const cParameters &parameters, const cSettingInfo &info) {
  // Field takes a non-const object, hence the cast; this function only reads through the pointer.
  const void *field = info.Field(const_cast<cParameters &>(parameters));
  switch (info.Type) {
    case eSettingType::Bool: return *static_cast<const bool *>(field);
    // Byte and UInt16 widen to int and UInt64 becomes qulonglong, so callers see only a few
    // QVariant types; an int list becomes a QVariantList of int.
    case eSettingType::Byte: return int(*static_cast<const std::uint8_t *>(field));
    case eSettingType::Int32: return int(*static_cast<const std::int32_t *>(field));
    case eSettingType::UInt16: return int(*static_cast<const std::uint16_t *>(field));
    case eSettingType::UInt64: return qulonglong(*static_cast<const std::uint64_t *>(field));
    case eSettingType::String: return *static_cast<const QString *>(field);
    case eSettingType::StringList:
      return static_cast<const TMyTntStringList *>(field)->ToStringList();
    case eSettingType::IntList: {
      QVariantList numbers;
      for (std::int32_t number : *static_cast<const QList<std::int32_t> *>(field))
        numbers.append(int(number));
      return numbers;
    }
  }
  // Reached only for a type outside the switch; the result is an invalid QVariant.
  return {};
}

bool SetSettingValue(cParameters &parameters, const cSettingInfo &info, const QVariant &value) {
  // No branch changes the field when it returns false; a StringList is cleared and refilled only
  // after its conversion check passes.
  void *field = info.Field(parameters);
  switch (info.Type) {
    case eSettingType::Bool: return SetBool(field, value);
    case eSettingType::Byte: return SetInteger<std::uint8_t>(field, value);
    case eSettingType::Int32: return SetInteger<std::int32_t>(field, value);
    case eSettingType::UInt16: return SetInteger<std::uint16_t>(field, value);
    case eSettingType::UInt64: {
      bool ok = false;
      // No range check is needed: toULongLong returns exactly the std::uint64_t range.
      const qulonglong number = value.toULongLong(&ok);
      if (!ok) return false;
      *static_cast<std::uint64_t *>(field) = number;
      return true;
    }
    case eSettingType::String:
      // canConvert accepts many types, including numbers, so a number given for a string setting
      // is stored as its text.
      if (!value.canConvert<QString>()) return false;
      *static_cast<QString *>(field) = value.toString();
      return true;
    case eSettingType::StringList: {
      if (!value.canConvert<QStringList>()) return false;
      auto *list = static_cast<TMyTntStringList *>(field);
      list->Clear();
      list->AddStrings(value.toStringList());
      return true;
    }
    case eSettingType::IntList: return SetIntList(field, value);
  }
  return false;
}

// The checks run in a fixed order: the today flag, then the printer flag, then the two list types,
// and only then the stored Default.
void ApplySettingDefault(cParameters &parameters, const cSettingInfo &info) {
  if (info.Flags & kSettingDefaultToday) {
    *static_cast<std::int32_t *>(info.Field(parameters)) = DayNumber(parameters.Clock->Now().date());
    return;
  }
  // When the CurrentPrinter callable is empty, the name becomes empty instead of calling it.
  if (info.Flags & kSettingDefaultPrinter) {
    *static_cast<QString *>(info.Field(parameters)) =
        parameters.CurrentPrinter ? parameters.CurrentPrinter() : QString();
    return;
  }
  if (info.Type == eSettingType::StringList) {
    // A list default is always empty, whatever the pristine object held.
    static_cast<TMyTntStringList *>(info.Field(parameters))->Clear();
    return;
  }
  if (info.Type == eSettingType::IntList) {
    static_cast<QList<std::int32_t> *>(info.Field(parameters))->clear();
    return;
  }
  // Default came from SettingValue on the same field, so it converts back to the field's type; the
  // returned bool is not needed.
  SetSettingValue(parameters, info, info.Default);
}

}  // namespace pelmar
