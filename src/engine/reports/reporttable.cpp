/*
 * Holds the program's message table at compile time, with one cReportRow per eReportKey. Each row
 * gives the message's name, group, rule, caption, dialog kind, buttons, two answer slots, help
 * keyword, text with %-placeholders, an optional hint, argument types and one fill piece per
 * placeholder. Most rows are written out field by field, while Check and ZipDrop build the two
 * families that differ in only a few fields. A static_assert proves when compiling that the rows
 * stand in key order, so ReportRow can index the array directly; FindReportRow instead scans the
 * names one by one.
 */
#include "engine/reports/reporttable.h"

namespace pelmar {

namespace {

using K = eReportKey;
using G = eReportGroup;
using R = eReportRule;
using P = ePiece;
// Short aliases keep each row of the table on a few lines; CapA and CapP choose the application or
// the profile caption.
constexpr eCaption CapA = eCaption::Application;
constexpr eCaption CapP = eCaption::Profile;
// Warn is used by three rows only: PERCENTAGE, NOTENOUGHSPACE and MERGEOVERWRITE. Info is used by
// the good checks, BATCHEMPTY and NOFILESFOUND.
constexpr eDialogKind Warn = eDialogKind::Warning;
constexpr eDialogKind Err = eDialogKind::Error;
constexpr eDialogKind Info = eDialogKind::Information;
// Every Conf row offers both Yes and No among its buttons.
constexpr eDialogKind Conf = eDialogKind::Confirmation;
// Types of a row's argument slots: each row's list is either empty or has exactly three slots, and
// No_ marks an unused slot.
constexpr eArgType Tx = eArgType::Text;
constexpr eArgType In = eArgType::Int;
// Mk appears as the bad checks' second slot, as LOGINFAILED's only argument and as the second slot
// of the four FirstAsk rows.
constexpr eArgType Mk = eArgType::Marker;
constexpr eArgType No_ = eArgType::None;

// Button sets are bit flags ORed into one unsigned; rows that need another mix, such as kBtnOk |
// kBtnCancel, write it in place. In every row, a help keyword other than nullptr is given exactly
// when the buttons include kBtnHelp.
constexpr unsigned OkHelp = kBtnOk | kBtnHelp;
// Every row using YesNo has nullptr as its help.
constexpr unsigned YesNo = kBtnYes | kBtnNo;
constexpr unsigned YesNoHelp = kBtnYes | kBtnNo | kBtnHelp;
// Used by SPLITERASE and SPLITLITTLESPACE only.
constexpr unsigned YesNoCancel = kBtnYes | kBtnNo | kBtnCancel;
// Used by INVALIDSTAMP1 and by the three rows for stamps, properties and attributes that were not
// copied.
constexpr unsigned YesNoCancelHelp = kBtnYes | kBtnNo | kBtnCancel | kBtnHelp;

// Answer values for the two slots that follow a row's buttons, named like the buttons they belong
// to.
constexpr int Ok = kAnswerOk, Yes = kAnswerYes, No = kAnswerNo, Cancel = kAnswerCancel;
constexpr int Never = kAnswerNone;  // "-": not switched off / no default
// Auto appears only in the first answer slot, in MISSINGSPECS and in every Check row.
constexpr int Auto = kDefaultAuto;
// A help string whose first character is the terminator. ReportHelpKeyword answers such a help
// field with the row's Name, whereas a nullptr help gives no keyword at all.
constexpr const char *Key = "";  // help keyword: the message key itself

// A value check of a configuration dialog (and, for the BAD keys, of the run's pre-checks).
constexpr cReportRow Check(K key, const char *name, bool bad, const char *help, const char *text) {
  // Good and bad rows differ only in the fields chosen by bad. A bad check gets group Others, rule
  // Check, kind Error, Ok in the second answer slot and a Marker as its second argument. A good
  // one gets None, Plain, Information, Never and no second argument. Both kinds show OK and Help,
  // take Auto as first answer and fill their single %s from the first, text, argument.
  return {key, name, bad ? G::Others : G::None, bad ? R::Check : R::Plain, CapA, bad ? Err : Info,
          OkHelp, Auto, bad ? Ok : Never, true, help, text, nullptr, {Tx, bad ? Mk : No_, No_}, Pieces({P::A1})};
}

// Hints of the four FirstAsk rows: SPLITERASE, SPLITLITTLESPACE, MERGEOVERWRITE and MERGECLEANUP.
// Each of these texts ends in %s, which the FirstAskHint piece fills, and each hint starts with
// three line breaks to stand apart from the question.
constexpr const char *kHintDisk = "\r\r\r(Press 'Retry' to show the disk's contents in Explorer.)";
constexpr const char *kHintDiskSpace = "\r\r\r(Press 'Retry' to show the disk in Explorer.)";
// Shared by MERGEOVERWRITE and MERGECLEANUP.
constexpr const char *kHintArchive = "\r\r\r(Press 'Retry' to show the archive's directory in Explorer.)";

// A problem of the Zip component: asks whether to go on.
constexpr cReportRow ZipDrop(K key, const char *name, const char *help, const char *text, cArgTypes args,
                             cPieces fill) {
  // Every Zip row built here has group Interruption, the profile caption, kind Error, Yes, No and
  // Help buttons, Yes in both answer slots and no hint; only the key, name, help, text, arguments
  // and pieces vary.
  return {key, name, G::Interruption, R::Plain, CapP, Err, YesNoHelp, Yes, Yes, false, help, text, nullptr,
          args, fill};
}

// Rows in the order of eReportKey.
constexpr std::array<cReportRow, kReportKeyCount> kTable = {{
    {K::MISSINGSPECS, "MISSINGSPECS", G::None, R::Plain, CapA, Err, OkHelp, Auto, Never, true, "Terms",
     "Please check your specifications in the fields marked red.", nullptr, {}, {}},
    Check(K::GOODDRIVE, "GOODDRIVE", false, "Terms", "\"%s\" is a valid drive name."),
    Check(K::BADDRIVE, "BADDRIVE", true, Key,
          "\"%s\" is not a valid drive name.\r\rA drive name is either a letter plus a colon or a UNC name of "
          "the form \\\\Computer\\Share without a trailing backslash (further levels are allowed, e.g. "
          "\\\\Computer\\Share\\Smith). It must not contain any of these characters: /:*?\"<|>\rFor "
          "destinations of type Zip it must not contain Unicode characters either."),
    Check(K::GOODDIRECTORY, "GOODDIRECTORY", false, "Terms", "\"%s\" is a valid directory name."),
    Check(K::BADDIRECTORY, "BADDIRECTORY", true, Key,
          "\"%s\" is not a valid directory name.\r\rA directory name starts and ends with a backslash. It "
          "must not contain any of these characters: /:*?\"<|>\rFor destinations of type Zip and FTP it "
          "must not contain Unicode characters either."),
    Check(K::GOODPATH, "GOODPATH", false, "Terms", "\"%s\" is a valid path name."),
    Check(K::BADPATH, "BADPATH", true, Key,
          "\"%s\" is not a valid path name.\r\rA path name consists of a drive and a directory."),
    Check(K::GOODFILE, "GOODFILE", false, "Terms", "\"%s\" is a valid file name."),
    Check(K::BADFILE, "BADFILE", true, Key,
          "\"%s\" is not a valid file name.\r\rA file name must not contain any of these characters: "
          "\\/:*?\"<|>\rAlso not allowed are empty file names or one or two dots."),
    Check(K::GOODFILEWITHWILDCARDS, "GOODFILEWITHWILDCARDS", false, "Terms",
          "\"%s\" is a valid file name with wildcards."),
    Check(K::BADFILEWITHWILDCARDS, "BADFILEWITHWILDCARDS", true, Key,
          "\"%s\" is not a valid file name with wildcards.\r\rA file name with wildcards must not contain any "
          "of these characters: \\/:\"<|>\rAlso not allowed are empty file names or one or two dots."),
    Check(K::GOODARCHIVE, "GOODARCHIVE", false, "Zip", "\"%s\" is a valid archive name."),
    Check(K::BADARCHIVE, "BADARCHIVE", true, Key,
          "\"%s\" is not a valid archive name.\r\rAn archive name must end in \".zip\" and must not contain "
          "any of these characters: \\/:*?\"<|>\rIt must not contain Unicode characters either."),
    Check(K::GOODSERVER, "GOODSERVER", false, "FTP", "\"%s\" is a valid server name."),
    Check(K::BADSERVER, "BADSERVER", true, Key,
          "\"%s\" is not a valid server name.\r\rA server name must only contain letters from a to z, "
          "numerals, dashes and dots. It must not contain Unicode characters. The first character must be a "
          "letter. It must not contain the protocol prefix \"ftp://\" and no directories. The typical form "
          "is \"name.domain.tld\". If in doubt, ask your web hoster for the correct name. Alternatively, you "
          "can enter an IP address, consisting of 4 blocks of numbers from 0 to 255, separated by dots."),
    Check(K::GOODPROFILE, "GOODPROFILE", false, "Profile", "\"%s\" is a valid profile name."),
    Check(K::BADPROFILE, "BADPROFILE", true, Key,
          "\"%s\" is not a valid profile name.\r\rA profile name must end in \".pel\" and must not contain "
          "any of these characters: \\/:*?\"<|>"),

    {K::CANNOTSHOW, "CANNOTSHOW", G::None, R::Plain, CapA, Conf, YesNoHelp, Yes, Never, false, "Express",
     "The following %s cannot be shown in the tree:\r\r%s\rDo you want Pelmar to remember %s?", nullptr,
     {In, Tx, No_}, Pieces({P::DirNoun, P::A2, P::DirObject})},
    // No is the default: Enter never overwrites a file.
    {K::FILEEXISTS, "FILEEXISTS", G::None, R::Plain, CapA, Conf, YesNo, No, Never, false, nullptr,
     "A profile with this name already exists. Do you want to overwrite it?", nullptr, {}, {}},
    {K::TOPTWELVEFULL, "TOPTWELVEFULL", G::None, R::Plain, CapA, Err, kBtnOk, Ok, Never, true, nullptr,
     "Your profile cannot be put into the Top 12 because all slots are occupied.", nullptr, {}, {}},
    {K::UNICODEMAIL, "UNICODEMAIL", G::None, R::Plain, CapP, Err, YesNoHelp, Yes, Never, false, "Log",
     "The e-mail specifications must not contain Unicode characters.\r\rFor this check the variables were "
     "evaluated.\r\rDo you want to apply the specifications anyway?",
     nullptr, {}, {}},
    {K::BATCHEMPTY, "BATCHEMPTY", G::Others, R::Batch, CapA, Info, kBtnOk, Ok, Ok, true, nullptr,
     "This batch file contains no profiles.", nullptr, {}, {}},
    {K::BATCHCANCELED, "BATCHCANCELED", G::Others, R::Plain, CapA, Conf, YesNo, No, No, false, nullptr,
     "Do you want to cancel the whole batch file?", nullptr, {}, {}},

    {K::DIALUPACTIVE, "DIALUPACTIVE", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "A dial-up connection is active.", nullptr, {}, {}},
    {K::NOTHINGTODO, "NOTHINGTODO", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "Nothing to do.\rYou must select at least 1 directory and 1 file or file type to search.", nullptr, {}, {}},
    {K::IDENTICAL, "IDENTICAL", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "Source and destination are identical.", nullptr, {}, {}},
    {K::OVERLAP, "OVERLAP", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "Source and destination overlap.", nullptr, {}, {}},
    {K::DRIVENOTREADY, "DRIVENOTREADY", G::Others, R::Plain, CapP, Err, YesNoHelp, Yes, No, false, Key,
     "Drive %s not ready:\r\r%s\r\rRetry?", nullptr, {Tx, No_, No_}, Pieces({P::A1, P::ErrorText})},
    {K::LABELNOTFOUND, "LABELNOTFOUND", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "No disk found with label \"%s\".", nullptr, {Tx, No_, No_}, Pieces({P::A1})},
    {K::WRONGLABEL, "WRONGLABEL", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "Label on destination disk is\r\r  %s\r\rbut is supposed to be\r\r  %s.", nullptr, {Tx, Tx, No_},
     Pieces({P::A1, P::A2})},
    {K::MIDNIGHT, "MIDNIGHT", G::Others, R::Plain, CapP, Conf, YesNoHelp, Yes, No, false, Key,
     "It is past midnight.\r\rDo you want Pelmar to act as if it still were yesterday?", nullptr, {}, {}},
    {K::SHORTENPATHSWRONG, "SHORTENPATHSWRONG", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false,
     "Directories",
     "Please check your settings under Options | \"General Options\" | Directories | \"Shorten paths\":\r\r  "
     "%s\r\rdoes not start with\r\r  %s\r\rand therefore cannot be shortened.",
     nullptr, {Tx, Tx, No_}, Pieces({P::A1, P::A2})},
    {K::TEMPDIRCHANGED1, "TEMPDIRCHANGED1", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "The temporary Zip directory\r\r  %s\r\ris not on a hard disk or RAM disk and was changed to \r\r  %s",
     nullptr, {Tx, Tx, No_}, Pieces({P::A1, P::A2})},
    {K::TEMPDIRCHANGED2, "TEMPDIRCHANGED2", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "The temporary Zip directory\r\r  %s\r\rcontains Unicode characters in its path and was changed to "
     "\r\r  %s",
     nullptr, {Tx, Tx, No_}, Pieces({P::A1, P::A2})},
    {K::TEMPDIRFAILURE, "TEMPDIRFAILURE", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "The temporary Zip directory\r\r  %s\r\ris not accessible:\r\r%s", nullptr, {Tx, No_, No_},
     Pieces({P::A1, P::ErrorText})},
    {K::LOGINFAILED, "LOGINFAILED", G::Others, R::Login, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "Error logging in:\r\r%s", nullptr, {Mk, No_, No_}, Pieces({P::ErrorText})},
    {K::NOLOGSPECIFIED, "NOLOGSPECIFIED", G::Others, R::Plain, CapP, Err, YesNoHelp, Yes, Yes, false, Key,
     "No log file specified.\r\rContinue without log?", nullptr, {}, {}},
    {K::LOGUNAVAILABLE, "LOGUNAVAILABLE", G::Others, R::Plain, CapP, Err, YesNoHelp, Yes, Yes, false, Key,
     "Cannot write the log to %s:\r\r  %s\r\r%sContinue without log?", nullptr, {Tx, No_, No_},
     Pieces({P::A1, P::ErrorText, P::SharingNote})},
    {K::LOGCUTFAILED, "LOGCUTFAILED", G::Others, R::LogCut, CapP, Err, kBtnOk, Ok, Never, true, nullptr,
     "Cannot cut the log:\r\r  %s\r\rin run %d.", nullptr, {In, No_, No_}, Pieces({P::ErrorText, P::A1})},
    {K::DIRECTORYCOUNTNOTMATCHED, "DIRECTORYCOUNTNOTMATCHED", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok,
     false, Key, "The calculated numbers of directories in source and destination do not match: %d vs %d.",
     nullptr, {In, In, No_}, Pieces({P::A1, P::A2})},
    // Switched off, the question answers No: an unattended run never changes the profile's
    // exclusions by itself.
    {K::INVALIDSTAMP1, "INVALIDSTAMP1", G::Others, R::Plain, CapP, Err, YesNoCancelHelp, Yes, No, false, Key,
     "The file\r\r  %s\r\rhas an invalid date-time stamp:\r\r%s\rDo you want to exclude this file from the "
     "source?",
     nullptr, {Tx, eArgType::Stamp, No_}, Pieces({P::A1, P::StampLines})},
    {K::DRIVEDEAD, "DRIVEDEAD", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "Drive %s not reachable any more:\r\r%s\r\rThe search results may be invalid, therefore the run is "
     "canceled.",
     nullptr, {Tx, No_, No_}, Pieces({P::A1, P::ErrorText})},
    {K::NOFILESFOUND, "NOFILESFOUND", G::NoDifferences, R::Plain, CapP, Info, OkHelp, Ok, Ok, false, Key,
     "%.0n directory pair%s searched\r%.0n file pair%s examined\r\rNo differences found", nullptr,
     {In, In, No_}, Pieces({P::A1, P::PluralA1, P::A2, P::PluralA2})},
    {K::PERCENTAGE, "PERCENTAGE", G::Others, R::Plain, CapP, Warn, YesNoHelp, No, No, false, Key,
     "%d percent of %d files found are to be deleted.\r\rContinue?", nullptr, {In, In, No_},
     Pieces({P::A1, P::A2})},
    {K::NOTENOUGHSPACE, "NOTENOUGHSPACE", G::NotEnoughSpace, R::Plain, CapP, Warn, YesNoHelp, Yes, Yes, false,
     Key, "Drive %s lacks %s MB of storage space.\r\rReread free space on disk and continue?", nullptr,
     {Tx, Tx, No_}, Pieces({P::A1, P::A2})},
    {K::CURRENTFOLDERNOTFOUND, "CURRENTFOLDERNOTFOUND", G::Others, R::Plain, CapP, Err, kBtnOk, Ok, Ok, false,
     nullptr, "Cannot find the current folder, continuing with the next file.", nullptr, {}, {}},
    {K::STAMPSNOTCOPIED, "STAMPSNOTCOPIED", G::Interruption, R::Plain, CapP, Err, YesNoCancelHelp, Yes, No,
     false, Key, "Error transferring date-time stamps:\r\r  %s\r\rto:\r\r  %s\r\r%s\r\rRetry?", nullptr,
     {Tx, Tx, No_}, Pieces({P::A1, P::A2, P::ErrorText})},
    {K::PROPERTIESNOTCOPIED, "PROPERTIESNOTCOPIED", G::Interruption, R::Plain, CapP, Err, YesNoCancelHelp, Yes,
     No, false, Key, "Error transferring properties:\r\r  %s\r\rto:\r\r  %s\r\r%s\r\rRetry?", nullptr,
     {Tx, Tx, No_}, Pieces({P::A1, P::A2, P::ErrorText})},
    {K::ATTRIBUTESNOTCOPIED, "ATTRIBUTESNOTCOPIED", G::Interruption, R::Plain, CapP, Err, YesNoCancelHelp, Yes,
     No, false, Key, "Error transferring attributes:\r\r  %s\r\rto:\r\r  %s\r\r%s\r\rRetry?", nullptr,
     {Tx, Tx, No_}, Pieces({P::A1, P::A2, P::ErrorText})},
    {K::DORENAME, "DORENAME", G::None, R::Plain, CapP, Conf, YesNo, Yes, Never, false, nullptr,
     "The file\r\r  %s\r\rwill be renamed to\r\r  %s.\r\rContinue?", nullptr, {Tx, Tx, No_},
     Pieces({P::A1, P::A2})},
    {K::NOTRENAMED, "NOTRENAMED", G::None, R::Plain, CapP, Err, kBtnOk, Ok, Never, false, nullptr,
     "Cannot rename\r\r  %s\r\r%sto\r\r  %s:\r\r%s", nullptr, {Tx, Tx, eArgType::Flag},
     Pieces({P::A1, P::RenameSide, P::A2, P::ErrorText})},
    {K::GENERALERROR, "GENERALERROR", G::Others, R::Plain, CapA, Err, kBtnCancel | kBtnHelp, Never, Ok, false,
     Key, "%s", nullptr, {Tx, No_, No_}, Pieces({P::A1})},

    {K::DIRNOZLIBMARKER, "DIRNOZLIBMARKER", G::Others, R::Plain, CapP, Err, YesNoHelp, Yes, Yes, false, Key,
     "The file\r\r  %s\r\ris ignored. It was not compressed by Pelmar. Please check your settings for the "
     "destination.\r\rContinue?",
     nullptr, {Tx, No_, No_}, Pieces({P::A1})},
    {K::DIRZLIBFAILED, "DIRZLIBFAILED", G::Others, R::Plain, CapP, Err, YesNo, Yes, Yes, false, nullptr,
     "The file\r\r  %s\r\ris ignored. Cannot read its uncompressed size:\r\r  %s\r\rContinue?", nullptr,
     {Tx, No_, No_}, Pieces({P::A1, P::ErrorText})},
    {K::DIRKEYNOTREAD, "DIRKEYNOTREAD", G::Others, R::Plain, CapA, Err, YesNoHelp, Yes, No, false, Key,
     "Cannot read the %d bit key for encryption/decryption from \"%s\":\r\r%s\r\rRetry?", nullptr,
     {In, Tx, In}, Pieces({P::A1, P::A2, P::KeyReason})},
    {K::DIRNOTRETRIEVED, "DIRNOTRETRIEVED", G::None, R::Plain, CapP, Err, OkHelp, Ok, Never, false, Key,
     "Cannot retrieve file\r\r  %s\r\rfrom compression/encryption:\r\r%s", nullptr, {Tx, No_, No_},
     Pieces({P::A1, P::ErrorText})},
    ZipDrop(K::DELETEITEMSDROPPED, "DELETEITEMSDROPPED", Key,
            "Error deleting from the Zip archive:\r\rCannot process %d file%s.\r\rContinue?", {In, No_, No_},
            Pieces({P::A1, P::ReadOnlyDeleted})),
    ZipDrop(K::DELETECOUNTNOTMATCHED, "DELETECOUNTNOTMATCHED", Key,
            "Error deleting from the Zip archive:\r\rOnly %d of %d file%s processed.\r\rContinue?",
            {In, In, No_}, Pieces({P::A1, P::A2, P::PluralA2})),
    ZipDrop(K::EXTRACTITEMSDROPPED1, "EXTRACTITEMSDROPPED1", Key,
            "Error extracting from the Zip archive:\r\rCannot process %d file%s.\r\rContinue?", {In, No_, No_},
            Pieces({P::A1, P::ReadOnlySource})),
    ZipDrop(K::EXTRACTITEMSDROPPED2, "EXTRACTITEMSDROPPED2", Key,
            "Error extracting from the Zip archive:\r\rCannot process %d file%s because no new directory must "
            "be created in the source.\r\rContinue?",
            {In, No_, No_}, Pieces({P::A1, P::PluralA1})),
    ZipDrop(K::EXTRACTCOUNTNOTMATCHED, "EXTRACTCOUNTNOTMATCHED", Key,
            "Error extracting from the Zip archive:\r\rOnly %d of %d file%s processed.\r\rContinue?",
            {In, In, No_}, Pieces({P::A1, P::A2, P::PluralA2})),
    ZipDrop(K::ADDITEMSDROPPED1, "ADDITEMSDROPPED1", "Zip",
            "Error adding to the Zip archive:\r\rCannot process %d file%s because %s the maximum size of just "
            "under 4 GB.\r\rContinue?",
            {In, No_, No_}, Pieces({P::A1, P::PluralA1, P::ExceedVerb})),
    ZipDrop(K::ADDITEMSDROPPED2, "ADDITEMSDROPPED2", "Zip",
            "Error adding to the Zip archive:\r\rCannot process %d file%s because the archive would exceed its "
            "maximum count of 65,534 files.\r\rContinue?",
            {In, No_, No_}, Pieces({P::A1, P::PluralA1})),
    ZipDrop(K::ADDITEMSDROPPED3, "ADDITEMSDROPPED3", Key,
            "Error adding to the Zip archive:\r\rCannot process %d file%s.\r\rContinue?", {In, No_, No_},
            Pieces({P::A1, P::ReadOnlyDestination})),
    ZipDrop(K::ADDITEMSDROPPED4, "ADDITEMSDROPPED4", Key,
            "Error adding to the Zip archive:\r\rCannot process %d file%s because no new directory must be "
            "created in the destination.\r\rContinue?",
            {In, No_, No_}, Pieces({P::A1, P::PluralA1})),
    ZipDrop(K::ADDCOUNTNOTMATCHED, "ADDCOUNTNOTMATCHED", Key,
            "Error adding to the Zip archive:\r\rOnly %d of %d file%s processed.\r\rContinue?", {In, In, No_},
            Pieces({P::A1, P::A2, P::PluralA2})),
    {K::ZIPNOTRETRIEVED, "ZIPNOTRETRIEVED", G::None, R::Plain, CapP, Err, OkHelp, Ok, Never, false, Key,
     "Cannot retrieve file\r\r  %s\r\rfrom the Zip archive:\r\r%s (Error code %d)", nullptr, {Tx, Tx, No_},
     Pieces({P::A1, P::A2, P::CodeNumber})},
    {K::OTHERZIPERROR, "OTHERZIPERROR", G::Interruption, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, Key,
     "Zip error:\r\r%s (Error code %d)", nullptr, {Tx, No_, No_}, Pieces({P::A1, P::CodeNumber})},
    {K::FTPNOTRETRIEVED, "FTPNOTRETRIEVED", G::None, R::Plain, CapP, Err, OkHelp, Ok, Never, false, Key,
     "Cannot retrieve file\r\r  %s\r\rfrom the FTP server:\r\r%s", nullptr, {Tx, No_, No_},
     Pieces({P::A1, P::ErrorText})},
    {K::STAMPSLISTLOCKEDONSERVER, "STAMPSLISTLOCKEDONSERVER", G::Others, R::Plain, CapP, Conf, YesNoHelp, Yes,
     No, false, Key, "The list of date-time stamps is locked on the server.\r\rContinue?", nullptr, {}, {}},
    {K::SPLITERASE, "SPLITERASE", G::Others, R::FirstAsk, CapP, Conf, YesNoCancel, No, No, false, nullptr,
     "This disk contains data that will be deleted.\r\rUse anyway?%s", kHintDisk, {No_, Mk, No_},
     Pieces({P::FirstAskHint})},
    {K::SPLITLITTLESPACE, "SPLITLITTLESPACE", G::Others, R::FirstAsk, CapP, Conf, YesNoCancel, Yes, Yes, false,
     nullptr, "This disk can hold less than %d%% of the Zip archive.\r\rUse anyway?%s", kHintDiskSpace,
     {In, Mk, No_}, Pieces({P::A1, P::FirstAskHint})},
    {K::SPLITCANNOTREAD, "SPLITCANNOTREAD", G::Others, R::Plain, CapP, Err, YesNo, Yes, No, false, nullptr,
     "Error reading\r\r  %s:\r\r%s\r\rRetry?", nullptr, {Tx, No_, No_}, Pieces({P::A1, P::ErrorText})},
    {K::SPLITCANNOTWRITE, "SPLITCANNOTWRITE", G::Others, R::Plain, CapP, Err, YesNo, Yes, No, false, nullptr,
     "Error writing\r\r  %s:\r\r%s\r\rRetry?", nullptr, {Tx, No_, No_}, Pieces({P::A1, P::ErrorText})},
    {K::SPLITBUFFERERROR, "SPLITBUFFERERROR", G::Others, R::Plain, CapP, Err, OkHelp, Ok, Ok, false, "Contact",
     "Error:\r\rBuffer Overflow/Underflow\r\rPlease e-mail support@quindrel.example and give them these 3 "
     "numbers:\r\r   lr=%d lw=%d co=%d%s",
     nullptr, {In, In, In}, Pieces({P::A1, P::A2, P::A3, P::LogNote})},
    {K::MERGEOVERWRITE, "MERGEOVERWRITE", G::Others, R::FirstAsk, CapP, Warn, kBtnOk | kBtnCancel, Ok, Cancel,
     false, nullptr, "The Zip archive\r\r  %s\r\ralready exists and will be overwritten.%s", kHintArchive,
     {Tx, Mk, No_}, Pieces({P::A1, P::FirstAskHint})},
    {K::MERGECONTINUE, "MERGECONTINUE", G::Others, R::Plain, CapP, Conf, YesNo, Yes, No, false, nullptr,
     "Do you want to continue the run?\r\r(Go to Options | Zip | \"Split to disks ...\" to determine when a "
     "Zip archive is to be copied from removable disks.)",
     nullptr, {}, {}},
    {K::MERGECLEANUP, "MERGECLEANUP", G::Others, R::FirstAsk, CapP, Conf, YesNo, Yes, No, false, nullptr,
     "The Zip archive\r\r  %s\r\ris incomplete.\r\rDo you want to delete it?%s", kHintArchive, {Tx, Mk, No_},
     Pieces({P::A1, P::FirstAskHint})},
}};

// Checked when compiling: each row must carry the key equal to its index, so ReportRow may index
// kTable by key. Swapping two rows, say GOODDRIVE and BADDRIVE, puts key 2 at index 1 and stops
// the build at the static_assert below. A row for a new key must therefore be inserted at that
// key's position.
constexpr bool RowsInKeyOrder() {
  for (int i = 0; i < kReportKeyCount; ++i)
    if (int(kTable[i].Key) != i) return false;
  return true;
}
static_assert(RowsInKeyOrder(), "the report table must list the keys in the order of eReportKey");

}  // namespace

// The whole table, kept for the program's lifetime and iterated in key order. NoDifferences holds
// only NOFILESFOUND and NotEnoughSpace only NOTENOUGHSPACE. Interruption holds the ZipDrop rows,
// OTHERZIPERROR and the three rows for stamps, properties and attributes.
const std::array<cReportRow, kReportKeyCount> &ReportTable() { return kTable; }

// A direct index, valid because the static_assert ties each key to its position; key must be one
// of the table's keys, below kReportKeyCount.
const cReportRow &ReportRow(eReportKey key) { return kTable[std::size_t(key)]; }

// Looks a message up by name with a linear scan of kTable. The comparison is exact and
// case-sensitive, the first row with that name wins, and an unknown name gives nullptr.
const cReportRow *FindReportRow(const QString &name) {
  for (const cReportRow &row : kTable)
    if (name == QLatin1String(row.Name)) return &row;
  return nullptr;
}

// Three cases: a nullptr help gives an empty keyword, a help like Key gives the row's own Name (as
// for BADDRIVE), and any other help gives its text, such as "Terms".
QString ReportHelpKeyword(const cReportRow &row) {
  if (row.Help == nullptr) return {};
  if (*row.Help == '\0') return QLatin1String(row.Name);
  return QString::fromUtf8(row.Help);
}

}  // namespace pelmar
