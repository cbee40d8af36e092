// The texts of the main window's information panel and of the Top 12 hints.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace pelmar {

class cParameters;

struct cFileInfoTexts {
  QString FileName = QStringLiteral("-");
  QString Location = QStringLiteral("-");
  QString Modification = QStringLiteral("-");
  QString LastRun = QStringLiteral("-");
};

// "on " + long date + " at " + short time, in the object's locale and long date format.
QString OnDateAtTime(const cParameters &p, const QDateTime &when);
// A last successful run (file time, local fields): as OnDateAtTime, or "none so far" when its
// year is before 1980 (which includes a time never set).
QString LastRunText(const cParameters &p, std::uint64_t lastRun);

// The four values: "-" each for an untitled file; otherwise the file name, its folder, the
// file's last-write time `lastWrite` (local; invalid: "-") and `lastRun`.
cFileInfoTexts FileInfoTexts(const cParameters &p, const QDateTime &lastWrite, std::uint64_t lastRun);

}  // namespace pelmar
