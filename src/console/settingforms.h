// The console forms of settings: the JSON object that `dump` prints, and the text forms that
// `set`, `add` and `remove` take. The forms are the same both ways: booleans true/false,
// whole numbers in decimal, DirAesHash in its 19-character text ("0123 4567 89AB CDEF"),
// command-list entries in their file form ("*5" is a delay of five seconds).
#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariant>

namespace pelmar {

class cParameters;
struct cSettingInfo;

// What a secret setting shows unless it is revealed.
inline const QString kHiddenSecret = QStringLiteral("********");

// The JSON object of the open file: for a profile every profile, preview and log setting; for a
// batch file the batch settings and "Profiles" (objects with Drive, Directory, FileName and
// ContinueCondition); in both cases FileKind and Converted. Secrets show kHiddenSecret unless
// `reveal`.
QJsonObject DumpObject(const cParameters &p, bool reveal);

// The setting of the open file's kind with that name, or nullptr.
const cSettingInfo *FindFileSetting(const cParameters &p, const QString &name);

// Parses the text form of a scalar setting into a value for SetSettingValue. False, with
// `problem` set to a sentence naming the setting and the form it needs, when the text is not
// of the setting's type or the setting is a list.
bool ParseScalar(const cSettingInfo &info, const QString &text, QVariant &value, QString &problem);

// Adds `entry` to the list setting `info` (false with `problem` when the entry is not of the
// list's form). Directory lists turn '\' into the native separator.
bool AddListEntry(cParameters &p, const cSettingInfo &info, const QString &entry, QString &problem);
// Removes the first entry equal to `entry` (a sorted list compares ignoring case, as it sorts);
// false with `problem` when there is none.
bool RemoveListEntry(cParameters &p, const cSettingInfo &info, const QString &entry, QString &problem);

}  // namespace pelmar
