/*
 * Holds the text row of every log message key and finds a row by its key. The rows are written in
 * the order the run uses them. They are then copied into an array and sorted by key while
 * compiling, and a static_assert stops the build when two rows share a key. FindLogKey runs a
 * binary search over that sorted array, comparing the ASCII key of each row with the UTF-16 key it
 * is asked for. LogKeyRows hands out the same sorted array, so lookups and callers of LogKeyRows
 * see one order.
 */
#include "log/logkeys.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pelmar {

namespace {

using K = eEntryKind;
using V = eVariant;
// Short names keep the file-operation rows below on one line each; N is kEntryNormal, which marks
// an entry dropped when the log setting NoNormal is on.
constexpr std::uint8_t N = kEntryNormal;
// E is kEntryErrorLine, which marks an entry followed by the line "  ! " and the error
// description.
constexpr std::uint8_t E = kEntryErrorLine;

// One row per key, grouped as the entries are used by the run.
constexpr cLogKeyRow kRows[] = {
    // Run frame and checks.
    {"INIT", K::Init, "", ""},
    {"EXIT", K::Exit, "", ""},
    {"OVERRIDETOUCH", K::Text, "Command line parameter {1} found", ""},
    {"TIMEZONE", K::TimeZone, "Date-time stamps of files in local time", "",
     "Date-time stamps of files in UTC"},
    {"MIDNIGHT", K::Text, "Hint: It is past midnight - Pelmar will act as if it still were yesterday", ""},
    {"SEARCHING", K::Text, "  Searching in {1} and {2}", "", {}, {}, V::None, kEntrySearch},
    {"NOFILESFOUND", K::NoFilesFound,
     "{N1} directory pair{s1} searched, {N2} file pair{s2} examined, no differences found", ""},
    {"PERCENTAGE", K::Text, "{1} percent of {2} files found are to be deleted", ""},
    {"NOTENOUGHSPACE", K::Text, "Drive {1} lacks {2} MB of storage space", ""},
    {"SORT", K::Sort, "Sorting by ", ""},
    {"CANCELED", K::Text, "Canceled", ""},
    {"GENERALERROR", K::Text, "ERROR: {1}", ""},
    {"SUMMARY", K::Summary, "Summary:", ""},
    {"WRITERATE", K::Text, "Write rate: {1}", ""},
    {"READRATE", K::Text, "Read rate: {1}", ""},

    // Errors found before processing.
    {"DIALUPACTIVE", K::Text, "ERROR: A dial-up connection is active", ""},
    {"BADDRIVE", K::Text, "ERROR: \"{1}\" is not a valid drive name", ""},
    {"BADDIRECTORY", K::Text, "ERROR: \"{1}\" is not a valid directory name", ""},
    {"BADARCHIVE", K::Text, "ERROR: \"{1}\" is not a valid archive name", ""},
    {"BADSERVER", K::Text, "ERROR: \"{1}\" is not a valid server name", ""},
    {"NOTHINGTODO", K::Text,
     "ERROR: Nothing to do - You must select at least 1 directory and 1 file or file type to search", ""},
    {"IDENTICAL", K::Text, "ERROR: Source and destination are identical", ""},
    {"OVERLAP", K::Text, "ERROR: Source and destination overlap", ""},
    {"PASSWORD", K::Text, "ERROR: User name and password required for {1}", ""},
    {"DRIVENOTREADY", K::Text, "ERROR: Drive {1} not ready: {E}", ""},
    {"LABELNOTFOUND", K::Text, "ERROR: No disk found with label \"{1}\"", ""},
    {"WRONGLABEL", K::Text, "ERROR: Label on destination disk is \"{1}\" but is supposed to be \"{2}\"", ""},
    {"SHORTENPATHSWRONG", K::Text,
     "ERROR: \"{1}\" does not start with \"{2}\" and therefore cannot be shortened; please check your "
     "settings under Options | \"General Options\" | Directories | \"Shorten paths\"",
     ""},
    {"DIRECTORYCOUNTNOTMATCHED", K::Text,
     "ERROR: The calculated numbers of directories in source and destination do not match: {1} vs {2}", ""},
    {"INVALIDSTAMP1", K::Text, "ERROR: \"{P1}\" has an invalid date-time stamp: {2}", ""},
    {"DRIVEDEAD", K::Text,
     "ERROR: Drive {1} not reachable any more: {E} The search results may be invalid, therefore the run "
     "is canceled",
     ""},
    {"UNICODEPATH", K::Text,
     "ERROR: Cannot process \"{P1}\" because its path and/or name contains Unicode characters", ""},
    // Names are UTF-8 on this system; a name that is not cannot be handed back to it intact.
    // A directory that exists but cannot be read: nothing in it or below it counts as missing.
    {"DIRNOTLISTED", K::Text, "ERROR: Cannot list the directory \"{1}\": {E}", ""},
    {"NAMENOTUTF8", K::Text, "ERROR: Cannot process \"{P1}\" because its name is not valid UTF-8", ""},
    // Links are never followed: where the two sides disagree on what a name is, neither is touched.
    {"LINKCONFLICT", K::Text, "Conflict: \"{1}\" is a symbolic link and \"{2}\" is not; both are left alone", ""},
    // Stored files, archives and servers cannot hold symbolic links.
    {"LINKLEFTOUT", K::Text, "Symbolic link \"{1}\" left out: the destination cannot hold links", ""},
    {"SPECIALFILESKIPPED", K::Text, "\"{1}\" passed over: not a file, a directory or a symbolic link", ""},
    // The limit is the longest path the system accepts (PATH_MAX less the terminating NUL).
    {"PathTooLong", K::Text,
     "ERROR: For {N1} single file{s1} the path plus file name is longer than 4095 characters", ""},
    {"NOPRIVILEGES", K::Text, "You don't have the necessary privileges to set arbitrary owners", ""},
    // A disk to be ejected after the run that could not be unmounted stays where it is.
    {"NOTEJECTED", K::Text, "Drive {1} was not ejected: {E}", ""},

    // Destinations, snapshot and stamps list.
    {"DIRNOZLIBMARKER", K::Text,
     "ERROR: \"{P1}\" is ignored; it was not compressed by Pelmar; please check your settings for the "
     "destination",
     ""},
    {"DIRZLIBFAILED", K::Text, "ERROR: \"{P1}\" is ignored; cannot read its uncompressed size: {E}", ""},
    {"DIRKEYNOTREAD", K::Text, "ERROR: Cannot read the {1} bit key for encryption/decryption from \"{3}\": {E}",
     "", "ERROR: Cannot read the {1} bit key for encryption/decryption from \"{3}\": The file contains only {2} bits.",
     "", V::KeyTooShort},
    {"DIRKEY", K::Text, "{1} bit key required for encryption/decryption", ""},
    // A key is checked against the locked key hash whatever its source; without one it cannot be.
    {"DIRKEYHASH", K::Text, "ERROR: The {1} bit key for encryption/decryption does not match the locked key hash",
     ""},
    {"DIRKEYUNCHECKED", K::Text,
     "The {1} bit key for encryption/decryption cannot be checked because no key hash is locked", ""},
    {"TEMPDIRCHANGED1", K::Text,
     "The temporary Zip directory \"{1}\" is not on a hard disk or RAM disk and was changed to \"{2}\"", ""},
    {"TEMPDIRCHANGED2", K::Text,
     "The temporary Zip directory \"{1}\" contains Unicode characters in its path and was changed to \"{2}\"",
     ""},
    {"TEMPDIRFAILURE", K::Text, "ERROR: The temporary Zip directory \"{1}\" is not accessible: {E}", ""},
    {"ZIPNAME", K::Text, "Using Zip archive \"{1}\"", ""},
    {"ZIPPASSWORD", K::Text, "  Password required to extract encrypted file {1}", "",
     "Password required to add files with encryption", "", V::EmptyA1},
    {"FTPSERVER", K::Text, "Connecting to FTP server {1}", ""},
    {"LOGINFAILED", K::Text, "ERROR logging in: {E}", ""},
    {"LOGOUTFAILED", K::Text, "ERROR logging out: {E}", ""},
    // A name an FTP server listed that cannot be a local name ("..", separators, control characters).
    {"FTPNOTLISTED", K::Text, "ERROR: The FTP server could not list \"{P1}\": {E}", ""},
    {"FTPNAMEREFUSED", K::Text, "ERROR: The FTP server listed \"{P1}\", which cannot be used as a file name", ""},
    {"SNAPSHOTREAD", K::Text, "  {L} {1}", "Snapshot read:", "  {L} {1}  ! {E}", "Snapshot NOT read:",
     V::ErrorCode},
    {"SNAPSHOTWRITTEN", K::Text, "  {L} {1}", "Snapshot written:", "  {L} {1}  ! {E}", "Snapshot NOT written:",
     V::ErrorCode},
    {"STAMPSLISTCOPIEDFROMSERVER", K::Text, "  {L} {1}", "Stamps list copied from server:", "  {L} {1}  ! {E}",
     "Stamps list NOT copied from server:", V::ErrorCode},
    {"STAMPSLISTREAD", K::Text, "  {L} {1}", "Stamps list read:", "  {L} {1}  ! {E}", "Stamps list NOT read:",
     V::ErrorCode},
    {"STAMPSLISTWRITTEN", K::Text, "  {L} {1}", "Stamps list written:", "  {L} {1}  ! {E}",
     "Stamps list NOT written:", V::ErrorCode},
    {"STAMPSLISTCOPIEDTOSERVER", K::Text, "  {L} {1}", "Stamps list copied to server:", "  {L} {1}  ! {E}",
     "Stamps list NOT copied to server:", V::ErrorCode},

    // Zip archive processing.
    {"DELETEITEMDROPPED", K::Text,
     "  ERROR deleting from the Zip archive: Cannot process \"{P1}\" because it is read-only", ""},
    {"DELETEITEMSDROPPED", K::Text,
     "  ERROR deleting from the Zip archive: Cannot process {1} file because it is read-only", "",
     "  ERROR deleting from the Zip archive: Cannot process {1} files because they are read-only", "",
     V::PluralA1},
    {"DELETECOUNTNOTMATCHED", K::Text, "  ERROR deleting from the Zip archive: Only {1} of {2} file{s2} processed",
     ""},
    {"EXTRACTITEMDROPPED1", K::Text,
     "  ERROR extracting from the Zip archive: Cannot process \"{P1}\" because the file in the source is "
     "read-only",
     ""},
    {"EXTRACTITEMSDROPPED1", K::Text,
     "  ERROR extracting from the Zip archive: Cannot process {1} file because the file in the source is "
     "read-only",
     "",
     "  ERROR extracting from the Zip archive: Cannot process {1} files because the files in the source are "
     "read-only",
     "", V::PluralA1},
    {"EXTRACTITEMDROPPED2", K::Text,
     "  ERROR extracting from the Zip archive: Cannot process \"{P1}\" because no new directory must be "
     "created in the source",
     ""},
    {"EXTRACTITEMSDROPPED2", K::Text,
     "  ERROR extracting from the Zip archive: Cannot process {1} file{s1} because no new directory must be "
     "created in the source",
     ""},
    {"EXTRACTCOUNTNOTMATCHED", K::Text,
     "  ERROR extracting from the Zip archive: Only {1} of {2} file{s2} processed", ""},
    {"ADDITEMDROPPED1", K::Text,
     "  ERROR adding to the Zip archive: Cannot process \"{P1}\" because it exceeds the maximum size of just "
     "under 4 GB",
     ""},
    {"ADDITEMSDROPPED1", K::Text,
     "  ERROR adding to the Zip archive: Cannot process {1} file because it exceeds the maximum size of just "
     "under 4 GB",
     "",
     "  ERROR adding to the Zip archive: Cannot process {1} files because they exceed the maximum size of just "
     "under 4 GB",
     "", V::PluralA1},
    {"ADDITEMDROPPED2", K::Text,
     "  ERROR adding to the Zip archive: Cannot process \"{P1}\" because the archive would exceed its maximum "
     "count of 65,534 files",
     ""},
    {"ADDITEMSDROPPED2", K::Text,
     "  ERROR adding to the Zip archive: Cannot process {1} file{s1} because the archive would exceed its "
     "maximum count of 65,534 files",
     ""},
    {"ADDITEMDROPPED3", K::Text,
     "  ERROR adding to the Zip archive: Cannot process \"{P1}\" because the file in the destination is "
     "read-only",
     ""},
    {"ADDITEMSDROPPED3", K::Text,
     "  ERROR adding to the Zip archive: Cannot process {1} file because the file in the destination is "
     "read-only",
     "",
     "  ERROR adding to the Zip archive: Cannot process {1} files because the files in the destination are "
     "read-only",
     "", V::PluralA1},
    {"ADDITEMDROPPED4", K::Text,
     "  ERROR adding to the Zip archive: Cannot process \"{P1}\" because no new directory must be created in "
     "the destination",
     ""},
    {"ADDITEMSDROPPED4", K::Text,
     "  ERROR adding to the Zip archive: Cannot process {1} file{s1} because no new directory must be created "
     "in the destination",
     ""},
    {"ADDCOUNTNOTMATCHED", K::Text, "  ERROR adding to the Zip archive: Only {1} of {2} file{s2} processed", ""},
    {"EMPTYZIPFILEDELETED", K::Text, "Empty Zip archive \"{1}\" deleted", ""},
    {"EMPTYZIPFILENOTDELETED", K::Text, "Cannot delete empty Zip archive \"{1}\"", ""},
    {"OTHERZIPERROR", K::Text, "  ERROR in the Zip archive: {1} (Error code {C})", ""},

    // Splitting and merging archives.
    {"SPLITSTART", K::Text, "  Splitting Zip archive \"{1}\" to disks \"{2}\"", ""},
    {"SPLITNEXTDISK", K::Text, "  Need disk no. {1}", ""},
    {"SPLITERASE", K::Text, "  This disk contains data that will be deleted", ""},
    {"SPLITDELETE", K::Text, "  Original Zip archive \"{1}\" deleted", ""},
    {"SPLITCANNOTREAD", K::Text, "  {L} {1}  ! {E}", "ERROR reading:"},
    {"SPLITCANNOTWRITE", K::Text, "  {L} {1}  ! {E}", "ERROR writing:"},
    {"SPLITBUFFERERROR", K::Text, "  {L} Buffer Overflow/Underflow (lr={1} lw={2} co={3})", "ERROR:"},
    {"SPLITCLEANUP", K::Text, "  Incomplete part \"{1}\" deleted", ""},
    {"SPLITEND", K::Text, "  {1} disk{s1} written", ""},
    {"MERGESTART", K::Text, "  Merging Zip archive \"{1}\" from disks \"{2}\"", ""},
    {"MERGEOVERWRITE", K::Text, "  The Zip archive \"{1}\" already exists and will be overwritten", ""},
    {"MERGECLEANUP", K::Text, "  Incomplete Zip archive \"{1}\" deleted", ""},
    {"MERGEEND", K::Text, "  {1} disk{s1} read", ""},

    // File operations: the first label and the label of the second line.
    {"FILECOPIEDFORWARD", K::FileFull, "File copied forward:", "to:", {}, {}, V::None, N},
    {"FILECOPIEDBACKWARD", K::FileFull, "File copied backward:", "to:", {}, {}, V::None, N},
    {"FILESKIPPED", K::FileFull, "File skipped:", "and:", {}, {}, V::None, N},
    {"FILEDELETED", K::FileOneLine, "File deleted:", "", {}, {}, V::None, N},
    {"FILENOTDELETED", K::FileOneLine, "ERROR deleting:", "", {}, {}, V::None, E},
    {"DIRECTORYCREATED", K::Directory, "Directory created:", "", {}, {}, V::None, N},
    {"DIRECTORYNOTCREATED", K::Directory, "ERROR creating directory:", "", {}, {}, V::None, E},
    {"DIRECTORYDELETED", K::Directory, "Directory deleted:", "", {}, {}, V::None, N},
    {"DIRECTORYNOTDELETED", K::Directory, "ERROR deleting directory:", "", {}, {}, V::None, E},
    {"FILEVERIFIED", K::FileVerify, "File compared:", "to:", {}, {}, V::None, N},
    {"FILENOTVERIFIED", K::FileVerify, "ERROR comparing:", "to:", {}, {}, V::None, E},
    {"STAMPSCOPIEDFORWARD", K::FileStamps, "Date-time stamps transferred forward:", "to:", {}, {}, V::None, N},
    {"STAMPSNOTCOPIED", K::FileStamps, "ERROR transferring date-time stamps:", "to:", {}, {}, V::None, E},
    {"PROPERTIESNOTREAD", K::FileShort, "ERROR reading properties:", "", {}, {}, V::None, E},
    {"PROPERTIESCOPIEDFORWARD", K::FileStamps, "Properties transferred forward:", "to:", {}, {}, V::None, N},
    {"PROPERTIESCOPIEDBACKWARD", K::FileStamps, "Properties transferred backward:", "to:", {}, {}, V::None, N},
    {"PROPERTIESNOTCOPIED", K::FileStamps, "ERROR transferring properties:", "to:", {}, {}, V::None, E},
    {"ATTRIBUTESCOPIEDFORWARD", K::FileStamps, "Attributes transferred forward:", "to:", {}, {}, V::None, N},
    {"ATTRIBUTESNOTCOPIED", K::FileStamps, "ERROR transferring attributes:", "to:", {}, {}, V::None, E},
    {"ARCHIVEBITNOTCLEARED", K::FileShort, "ERROR clearing the archive bit:", "", {}, {}, V::None, E},
    {"ERROR", K::FileFull, "ERROR copying:", "to:", {}, {}, V::None, E},
    {"ERRORNOTCONFIRMED", K::Text, "  Error not confirmed: {E}", ""},
    {"AUTORETRY", K::Text, "  Automatically retrying, try {1} of {2} ...", ""},
    {"MANUALRETRY", K::Text, "  Retrying ...", ""},
    {"CURRENTFOLDERNOTFOUND", K::Text, "  ERROR: Cannot find the current folder, continuing with the next file", ""},
};

// The count is taken from the table itself, so the sorted array grows with every row added and no
// count is kept by hand.
constexpr std::size_t kRowCount = std::size(kRows);

using cSortedRows = std::array<cLogKeyRow, kRowCount>;

// Builds the sorted copy while compiling, leaving kRows in its grouped order for reading. The copy
// is ordered by std::string_view's operator<, which compares byte by byte and is case-sensitive.
// "PathTooLong" therefore sorts after "PROPERTIESNOTCOPIED" and every other key starting with P,
// because 'a' (0x61) is above every capital letter.
constexpr cSortedRows SortRows() {
  // Value-initialized so the array can be built in a constant expression; the copy then overwrites
  // every element.
  cSortedRows rows{};
  // std::copy and std::sort are constexpr from C++20, which is what lets kSorted below be a
  // compile-time constant.
  std::copy(std::begin(kRows), std::end(kRows), rows.begin());
  // Sorting by key alone puts any rows with equal keys side by side, which is what KeysUnique
  // relies on.
  std::sort(rows.begin(), rows.end(), [](const cLogKeyRow &a, const cLogKeyRow &b) { return a.key < b.key; });
  return rows;
}

// Computed once while compiling; FindLogKey and LogKeyRows both read this array, and kRows is not
// read after it.
constexpr cSortedRows kSorted = SortRows();

// After the sort, a repeated key sits next to its twin, so comparing each row with the one before
// it finds every duplicate in one pass.
constexpr bool KeysUnique() {
  // Starts at 1 so that each row has a predecessor to compare with.
  for (std::size_t i = 1; i < kSorted.size(); ++i)
    if (kSorted[i - 1].key == kSorted[i].key) return false;
  return true;
}
// Checked at compile time, so a table with a repeated key does not build.
static_assert(KeysUnique(), "every key has one row");

// Keys are plain ASCII; compares a UTF-16 key with an ASCII one code unit by code unit.
int CompareKey(std::string_view row, QStringView key) {
  // Compares only as many code units as the shorter string has; the length decides afterwards.
  const std::size_t n = std::min<std::size_t>(row.size(), std::size_t(key.size()));
  for (std::size_t i = 0; i < n; ++i) {
    // The row's byte is read as unsigned before widening, so a byte above 0x7F is not
    // sign-extended into a large char16_t.
    const char16_t a = char16_t(static_cast<unsigned char>(row[i]));
    const char16_t b = key[qsizetype(i)].unicode();
    // The first differing code unit decides. For ASCII rows this is the same order
    // std::string_view gave the sort, which the binary search needs.
    if (a != b) return a < b ? -1 : 1;
  }
  // When both strings agree over the shorter length, the shorter one comes first: row "EXIT"
  // against key "EXITX" gives -1, and against "EXI" gives 1. Only equal lengths give 0.
  if (row.size() == std::size_t(key.size())) return 0;
  return row.size() < std::size_t(key.size()) ? -1 : 1;
}

}  // namespace

// Binary search over kSorted. The match must be exact, case included, so "PATHTOOLONG" or
// "pathtoolong" finds nothing. The returned pointer refers into the static array and stays valid
// for the whole program.
const cLogKeyRow *FindLogKey(QStringView key) {
  auto it = std::lower_bound(kSorted.begin(), kSorted.end(), key,
                             [](const cLogKeyRow &row, QStringView k) { return CompareKey(row.key, k) < 0; });
  // lower_bound stops at the first row not below the key; for an unknown key that is a
  // neighbouring key or the end, and both give nullptr.
  if (it == kSorted.end() || CompareKey(it->key, key) != 0) return nullptr;
  return &*it;
}

// A view of the sorted array, not of kRows, so callers see the rows in the order FindLogKey
// searches.
std::span<const cLogKeyRow> LogKeyRows() { return {kSorted.data(), kSorted.size()}; }

}  // namespace pelmar
