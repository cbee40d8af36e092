// The words of a timetable (the Schedule list of a profile or batch file). One 32-bit word per
// entry: bit 31 set switches the entry off, bits 30..24 are Monday..Sunday, bits 15..0 the time
// of day in minutes after midnight (0..1439).
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pelmar {

constexpr std::uint32_t kScheduleOff = 0x80000000u;
constexpr std::uint32_t kScheduleDayMask = 0x7F000000u;
constexpr std::uint32_t kScheduleTimeMask = 0x0000FFFFu;
// A new entry: switched on, Monday to Friday, 00:00.
constexpr std::int32_t kNewScheduleEntry = 0x7C000000;
constexpr int kMinutesPerDay = 1440;

// The bit of a weekday; `dayOfWeek` counts Monday = 1 .. Sunday = 7 (Qt's numbering).
// Monday is bit 30, Sunday bit 24. Out-of-range days give 0.
std::uint32_t ScheduleDayBit(int dayOfWeek);

inline bool ScheduleOn(std::int32_t word) { return (std::uint32_t(word) & kScheduleOff) == 0; }
inline int ScheduleMinute(std::int32_t word) { return int(std::uint32_t(word) & kScheduleTimeMask); }
inline std::uint32_t ScheduleDays(std::int32_t word) { return std::uint32_t(word) & kScheduleDayMask; }

// The word with its time replaced (taken modulo one day), days and switch kept.
std::int32_t WithScheduleMinute(std::int32_t word, int minute);

// True when at least one entry is switched on (the scheduler is armed only then; the days are
// not looked at).
bool HasActiveEntry(const QList<std::int32_t> &schedule);

// The first entry that is switched on, carries the weekday of `date` and whose time is
// `minute`; its index in the list, -1 when none matches.
int MatchingEntry(const QList<std::int32_t> &schedule, const QDate &date, int minute);

// Inserts `word` after every entry whose time is not later (ties keep the order they were
// added); returns its index.
int InsertSorted(QList<std::int32_t> &schedule, std::int32_t word);
// Sorts by time of day, keeping the order of equal times.
void SortSchedule(QList<std::int32_t> &schedule);

// The entries that "Fill ..." adds: one every `interval` minutes from `from` to `to` inclusive
// (minutes of the day), each switched on with `days`. Empty when the interval is not above 0
// or `from` lies after `to`.
QList<std::int32_t> FillEntries(int interval, int from, int to, std::uint32_t days);

// systemd calendar expressions for the active entries ("Mon,Tue *-*-* 10:00:00"), one per
// distinct entry; entries without days are left out (they never match).
QStringList CalendarExpressions(const QList<std::int32_t> &schedule);

}  // namespace pelmar
