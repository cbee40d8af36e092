// The table of keyed reports: for every message key its report group, caption, dialog kind,
// buttons, default button, the answer given when the report is switched off, the help keyword
// and the text with its placeholders. ShowReport (showreport.h) reads nothing but this table
// and the settings; the texts here are the only place they are written.
//
// Placeholders of a text: "%s" a text, "%d" a whole number, "%.0n" a whole number with the
// thousands separators of the user's locale, "%%" a percent sign. Each placeholder takes its
// value from one piece of the row, in order (an argument, the error description, or a text
// computed from the arguments). The rows are checked by a test: every placeholder has a piece
// of the right type, and every argument a row declares is used.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

#include "engine/run/runui.h"

namespace pelmar {

// One enumerator per message key, in table order; the names are the keys.
enum class eReportKey : std::uint8_t {
  // checks of single values
  MISSINGSPECS, GOODDRIVE, BADDRIVE, GOODDIRECTORY, BADDIRECTORY, GOODPATH, BADPATH, GOODFILE,
  BADFILE, GOODFILEWITHWILDCARDS, BADFILEWITHWILDCARDS, GOODARCHIVE, BADARCHIVE, GOODSERVER,
  BADSERVER, GOODPROFILE, BADPROFILE,
  // profiles, Top 12, e-mail settings and batch files
  CANNOTSHOW, FILEEXISTS, TOPTWELVEFULL, UNICODEMAIL, BATCHEMPTY, BATCHCANCELED,
  // runs
  DIALUPACTIVE, NOTHINGTODO, IDENTICAL, OVERLAP, DRIVENOTREADY, LABELNOTFOUND, WRONGLABEL,
  MIDNIGHT, SHORTENPATHSWRONG, TEMPDIRCHANGED1, TEMPDIRCHANGED2, TEMPDIRFAILURE, LOGINFAILED,
  NOLOGSPECIFIED, LOGUNAVAILABLE, LOGCUTFAILED, DIRECTORYCOUNTNOTMATCHED, INVALIDSTAMP1,
  DRIVEDEAD, NOFILESFOUND, PERCENTAGE, NOTENOUGHSPACE, CURRENTFOLDERNOTFOUND, STAMPSNOTCOPIED,
  PROPERTIESNOTCOPIED, ATTRIBUTESNOTCOPIED, DORENAME, NOTRENAMED, GENERALERROR,
  // compressed and encrypted files, Zip archives, FTP servers, splitting and merging
  DIRNOZLIBMARKER, DIRZLIBFAILED, DIRKEYNOTREAD, DIRNOTRETRIEVED, DELETEITEMSDROPPED,
  DELETECOUNTNOTMATCHED, EXTRACTITEMSDROPPED1, EXTRACTITEMSDROPPED2, EXTRACTCOUNTNOTMATCHED,
  ADDITEMSDROPPED1, ADDITEMSDROPPED2, ADDITEMSDROPPED3, ADDITEMSDROPPED4, ADDCOUNTNOTMATCHED,
  ZIPNOTRETRIEVED, OTHERZIPERROR, FTPNOTRETRIEVED, STAMPSLISTLOCKEDONSERVER, SPLITERASE,
  SPLITLITTLESPACE, SPLITCANNOTREAD, SPLITCANNOTWRITE, SPLITBUFFERERROR, MERGEOVERWRITE,
  MERGECONTINUE, MERGECLEANUP,
  Count
};

constexpr int kReportKeyCount = int(eReportKey::Count);

// The report groups; each has a Report switch, a Sound switch, a Beep choice and a sound file.
enum class eReportGroup : std::uint8_t {
  None,            // no sound, the dialog is always shown
  NoDifferences,   // "No differences found", Problem1*
  NotEnoughSpace,  // "Not enough storage space", Problem2*
  Others,          // "Others", Problem3*
  Interruption,    // "Interruption on error", Problem4*
};

// The special rules some rows follow instead of the plain group rule.
enum class eReportRule : std::uint8_t {
  Plain,     // the group's sound and Report switch
  Check,     // without A2 (a dialog's check button): no sound, always shown; with A2: Others
  Login,     // the Others sound only without A1 (a run); the Others Report switch decides
  FirstAsk,  // without A2: hint appended, Retry added, Others sound; with A2: none of these
  Batch,     // the batch file's Others switches: beep instead of a sound file, its Report switch
  LogCut,    // the Others sound, the dialog always shown
};

enum class eCaption : std::uint8_t {
  Application,  // "Quindrel Pelmar 6"
  Profile,      // the profile's file name + " - " + the application caption
};

// The type of an argument a row takes.
enum class eArgType : std::uint8_t {
  None,    // not used
  Text,    // a text
  Int,     // a 32-bit signed whole number
  Stamp,   // a date-time broken into calendar fields (cStampFields)
  Flag,    // a one-byte flag
  Marker,  // only its presence counts (any type)
};

// Where the value of one placeholder comes from.
enum class ePiece : std::uint8_t {
  A1, A2, A3,           // the argument itself
  ErrorText,            // ErrorDescription(Code)
  CodeNumber,           // Code as a number
  PluralA1, PluralA2,   // "" when the count is exactly 1, otherwise "s"
  DirNoun, DirObject,   // "directory"/"directories", "this directory"/"these directories" by A1
  ReadOnlyDeleted,      // " because it is read-only" / "s because they are read-only" by A1
  ReadOnlySource,       // the same for the files in the source, by A1
  ReadOnlyDestination,  // the same for the files in the destination, by A1
  ExceedVerb,           // "it exceeds" / "they exceed" by A1
  KeyReason,            // for code 12601 the number of bits found (A3), else the error text
  RenameSide,           // "in the source " / "in the destination " by A3, nothing without A3
  SharingNote,          // the sharing-violation paragraphs when Code is 32
  LogNote,              // the log hint while the log is being written
  FirstAskHint,         // the row's hint on the first ask
  StampLines,           // the seven lines of the date-time A2
};

// Default button column: "auto" applies MessageDialog's rule; "none" means no default button.
constexpr int kDefaultAuto = -1;

struct cPieces {
  std::array<ePiece, 4> Items{};
  std::uint8_t Count = 0;
};

constexpr cPieces Pieces(std::initializer_list<ePiece> items) {
  cPieces result;
  for (ePiece item : items) result.Items[result.Count++] = item;
  return result;
}

struct cArgTypes {
  eArgType A1 = eArgType::None, A2 = eArgType::None, A3 = eArgType::None;
};

struct cReportRow {
  eReportKey Key;
  const char *Name;
  eReportGroup Group;
  eReportRule Rule;
  eCaption Caption;
  eDialogKind Kind;
  unsigned Buttons;      // eButton bits, without the Retry of the first-ask rule
  int DefaultAnswer;     // answer of the default button, kAnswerNone for none, or kDefaultAuto
  int SuppressedAnswer;  // answer when the dialog is switched off; kAnswerNone: never switched off
  bool AlwaysOk;         // the answer is Ok whatever button closed the dialog
  const char *Help;      // help keyword; nullptr for none, "" for the message key itself
  const char *Text;      // UTF-8 format; '\r' breaks lines
  const char *Hint;      // first-ask rule: the hint of the first ask; otherwise nullptr
  cArgTypes Args;
  cPieces Fill;          // one piece per placeholder, in order
};

// The whole table, one row per key in the order of eReportKey.
const std::array<cReportRow, kReportKeyCount> &ReportTable();

// The row of a key.
const cReportRow &ReportRow(eReportKey key);

// The row whose name is `name` (compared exactly), or nullptr for an unknown key.
const cReportRow *FindReportRow(const QString &name);

// The help keyword of a row ("" when it has none).
QString ReportHelpKeyword(const cReportRow &row);

}  // namespace pelmar
