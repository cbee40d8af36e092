/*
 * Reads and writes the rows of a batch file that follow its format line. The template OptionRows
 * serves both directions: it is called with a cLineReader to fill the parameters and with a
 * cLineWriter to emit them, so the order of the option rows is stated once. Each direction first
 * handles the entry count and four rows per entry, then the option rows. BatchLines adds the
 * format line that ReadBatchRows expects its caller to have consumed.
 */
#include "settings/batchformat.h"

#include "settings/linereader.h"
#include "settings/linewriter.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// The rows after the entries, once for both directions (see profileformat.cpp).
template <typename V, typename B>
void OptionRows(V &v, B &b) {
  v.Bool(b.OverrideChecks), v.Bool(b.ShowPreview);
  v.Bool(b.OverrideProblems);
  v.Bool(b.Problem1Message), v.Bool(b.Problem1Sound), v.Bool(b.Problem2Message);
  v.Bool(b.Problem2Sound), v.Bool(b.Problem3Message), v.Bool(b.Problem3Sound);
  v.Bool(b.Problem4Message), v.Bool(b.Problem4Sound);
  v.Bool(b.AutoRun), v.Bool(b.AutoHook), v.Bool(b.AutoExit);
  v.Int(b.AutoShutdown);
  v.Bool(b.TrayIcon);
  v.IntList(b.Schedule);
  // On reading, the marker line is always consumed, and the two rows are read only when it
  // matches, so ShowSummary and OptionsPage keep their earlier values otherwise.
  if (v.Block(QStringLiteral("Pelmar 6.2 Extra Data"))) {
    v.Int(b.ShowSummary);
    v.Int(b.OptionsPage);
  }
}

void ReadEntries(cLineReader &reader, cBatchProfiles &profiles) {
  QString line;
  if (!reader.Next(line)) return;
  // The count is checked before each entry, so a count larger than the entries present stops at
  // the last line, and a negative count or a line that is no number reads none.
  for (std::int32_t count = cLineReader::ToInt(line); count > 0 && !reader.AtEnd(); --count) {
    QString drive, directory, fileName;
    std::int32_t condition = 0;
    reader.String(drive);
    reader.Directory(directory);
    reader.String(fileName);
    reader.Int(condition);
    // Drives and directories are stored without the condition; the condition travels as the object
    // of the file name.
    profiles.Drives.Add(drive);
    profiles.Directories.Add(directory);
    profiles.FileNames.Add(fileName, condition);
  }
}

}  // namespace

void ReadBatchRows(cLineReader &reader, cBatchParameters &b) {
  ReadEntries(reader, b.Profiles);
  OptionRows(reader, b);
  if (b.AutoShutdown > 3) b.AutoShutdown = 3;
}

QStringList BatchLines(const cBatchParameters &b) {
  cLineWriter writer;
  writer.Line(kBatchFormatLine);
  const cBatchProfiles &profiles = b.Profiles;
  writer.Int(profiles.Count());
  for (int i = 0; i < profiles.Count(); ++i) {
    // Drives and Directories may be shorter than the profile count; a missing one is written as an
    // empty line so every entry keeps exactly four rows and reading stays aligned.
    writer.String(i < profiles.Drives.Count() ? profiles.Drives[i] : QString());
    writer.Directory(i < profiles.Directories.Count() ? profiles.Directories[i] : QString());
    writer.String(profiles.FileNames[i]);
    writer.Int(profiles.FileNames.Objects(i));
  }
  OptionRows(writer, b);
  return writer.TakeLines();
}

}  // namespace pelmar
