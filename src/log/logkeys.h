// The texts of the log entries, one row per message key. The key decides the layout of the
// entry and the text; the values of an entry fill the placeholders of the text.
//
// Placeholders of a text (every value is escaped before it is put in, see EscapeLogText):
//   {1} .. {8}  the entry's text values A1 .. A8 as given
//   {P1}        A1 as a path, abridged and padded to the abridge width ("%-*s")
//   {E}         the description of the entry's error code
//   {C}         the error code as a decimal number
//   {N1} {N2}   A1 / A2 read as a whole number, written with thousands separators
//   {s1} {s2}   "" when A1 / A2 is the number 1, "s" otherwise
//   {L}         the row's label left-aligned in 39 characters
#pragma once

#include <QStringView>
#include <cstdint>
#include <span>
#include <string_view>

namespace pelmar {

enum class eEntryKind : std::uint8_t {
  Text,          // one line from the text (or the alternative text, see eVariant)
  FileFull,      // file operation: detail 0 one short line, 1 one long line, 2 two long lines
  FileOneLine,   // detail 0 one short line, 1 and 2 one long line
  FileVerify,    // detail 0 and 1 one short line, 2 two short lines
  FileStamps,    // as FileFull, but in detail 2 the lines are long only when both sides have stamps
  FileShort,     // always one short line
  Directory,     // "  %-39s %s" with the unabridged path
  Init,          // the run frame and the entries built from the run's state
  Exit,
  Summary,
  TimeZone,
  Sort,
  NoFilesFound,  // the text with A1, A2 taken from the run's counters
};

// When the alternative text and label of a row are used instead of the first ones.
enum class eVariant : std::uint8_t {
  None,
  PluralA1,     // A1 is not the number 1
  EmptyA1,      // A1 is empty
  ErrorCode,    // the error code is not 0
  KeyTooShort,  // the error code is kErrKeyTooShort (the key file holds too few bits)
};

enum eEntryFlag : std::uint8_t {
  kEntryNormal = 0x01,     // normal operation: dropped when the log setting NoNormal is on
  kEntryErrorLine = 0x02,  // followed by the line "  ! " + error description
  kEntrySearch = 0x04,     // written only when the log setting Search is on
};

struct cLogKeyRow {
  std::string_view key;
  eEntryKind kind;
  std::string_view text;   // the text, or the first label of a file-operation entry
  std::string_view label;  // {L} of the text; the second-line label of a file-operation entry
  std::string_view altText = {};
  std::string_view altLabel = {};
  eVariant variant = eVariant::None;
  std::uint8_t flags = 0;
};

// The own error code of a key file that holds fewer bits than the key needs.
constexpr std::uint32_t kErrKeyTooShort = 12601;

// The row of `key` (compared exactly), or nullptr for a key that writes nothing.
const cLogKeyRow *FindLogKey(QStringView key);

// Every row, sorted by key (for tests and for the binary search of FindLogKey).
std::span<const cLogKeyRow> LogKeyRows();

}  // namespace pelmar
