// The log entries and reports of the search, the comparison and the snapshot, in one place.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <initializer_list>

namespace pelmar {

class cRun;

// Writes the log entry of `key` when the run has a log.
void SearchLog(cRun &run, QStringView key, const QString &a1 = {}, std::uint32_t code = 0,
               std::initializer_list<QString> more = {});

// Reports `key` to the user with its arguments and returns the answer (kAnswerYes, kAnswerNo,
// kAnswerCancel, kAnswerOk).
int SearchReport(cRun &run, const QString &key, const QString &a1 = {}, const QString &a2 = {},
                 std::uint32_t code = 0);

}  // namespace pelmar
