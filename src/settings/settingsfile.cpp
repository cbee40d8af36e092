/*
 * Reads and writes the one profile or batch file held in the settings object, and keeps the file
 * names and the Untitled, Modified and Converted flags in step with the outcome. ReadFile loads
 * the text lines and lets ReadLines pick the format from the first line and fill the settings. It
 * then calls SetReadFailure or SetReadNames, and a profile also reads its last successful run.
 * WriteFile picks the batch or profile lines by FileKind and sets the names before writing. It
 * clears the flags only when the write succeeds. While BatchRunning, the batch file's names stay
 * those of the open file.
 */
#include "settings/settingsfile.h"

#include "platform/result.h"
#include "settings/batchformat.h"
#include "settings/linereader.h"
#include "settings/olderformats.h"
#include "settings/optionsfile.h"
#include "settings/parameters.h"
#include "settings/profileformat.h"
#include "settings/textcodec.h"

namespace pelmar {
namespace {

void SetReadFailure(cParameters &p) {
  p.FileKind = kFileUnknown;
  p.Converted = false;
  p.ProfileFileName = kNoFile.toString();
  // While a batch runs, its file and current name are kept, so a failed profile read does not drop
  // the running batch.
  if (!p.BatchRunning) {
    p.BatchFileName.clear();
    p.CurrentFileName = kNoFile.toString();
  }
  p.Untitled = true;
  p.Modified = false;
}

// Sets the names after a successful read of `kind`.
void SetReadNames(cParameters &p, const QString &path, std::uint8_t kind, bool converted) {
  p.FileKind = kind;
  p.Converted = converted;
  if (kind == kFileProfile) {
    p.ProfileFileName = path;
    // While a batch runs, reading one of its profiles leaves BatchFileName, CurrentFileName and
    // LastFile pointing at the batch.
    if (p.BatchRunning) return;
    p.BatchFileName.clear();
  } else {
    p.ProfileFileName.clear();
    p.BatchFileName = path;
  }
  p.CurrentFileName = path;
  p.ProgrammParameters.LastFile = path;
}

// Dispatches on the first line; returns the kind read, kFileUnknown for an unknown format.
std::uint8_t ReadLines(cParameters &p, cLineReader &reader, bool &converted) {
  QString first;
  // An empty file, with no first line, counts as an unknown format.
  if (!reader.Next(first)) return kFileUnknown;
  converted = false;
  if (first == kProfileFormatLine) {
    // Defaults come first, so settings absent from the file take their defaults rather than values
    // left from the previous file.
    p.SetProfileDefaults();
    ReadProfileRows(reader, p);
    return kFileProfile;
  }
  if (first == kBatchFormatLine) {
    p.SetBatchDefaults();
    ReadBatchRows(reader, p.BatchParameters);
    return kFileBatch;
  }
  if (!IsOlderFormatLine(first)) return kFileUnknown;
  converted = true;
  // The older-format reader returns the kind it produced, which can itself be kFileUnknown.
  return ReadOlderFormat(reader, first, p);
}

}  // namespace

bool ReadFile(cParameters &p, const QString &path, cError *failure) {
  p.LogParameters.CurrentLogFile.clear();
  cError error;
  cResult<QStringList> lines = ReadTextFile(path);
  std::uint8_t kind = kFileUnknown;
  bool converted = false;
  if (!lines) {
    error = lines.error();
  } else {
    cLineReader reader(std::move(*lines));
    kind = ReadLines(p, reader, converted);
    if (kind == kFileUnknown) error = cError::failed(0, path, kInvalidFileFormat);
  }
  // SetProfileDefaults may have filled it again.
  p.LogParameters.CurrentLogFile.clear();
  // Both an unreadable file and an unknown format end here, and settings already read stay in
  // place.
  if (kind == kFileUnknown) {
    SetReadFailure(p);
    if (failure) *failure = error;
    return false;
  }
  SetReadNames(p, path, kind, converted);
  if (kind == kFileProfile) ReadLastSuccessfulRun(p, path);
  p.Untitled = false;
  p.Modified = false;
  return true;
}

bool WriteFile(cParameters &p, const QString &path, cError *failure) {
  const bool batch = p.FileKind == kFileBatch;
  const QStringList lines = batch ? BatchLines(p.BatchParameters) : ProfileLines(p);
  p.Converted = false;
  if (batch) {
    p.BatchFileName = path;
    p.ProfileFileName.clear();
  } else {
    p.ProfileFileName = path;
    // A profile of a running batch saved (after its preview): as with reading it, the batch
    // file stays the open one.
    if (!p.BatchRunning) p.BatchFileName.clear();
  }
  // A profile saved during a batch run leaves CurrentFileName and LastFile on the batch.
  if (batch || !p.BatchRunning) {
    p.CurrentFileName = path;
    p.ProgrammParameters.LastFile = path;
  }
  const cError error = WriteTextFile(path, lines, eFileMode::Private);
  // The names were already changed to path, so on failure they stay changed while Untitled and
  // Modified keep their values.
  if (error) {
    if (failure) *failure = error;
    return false;
  }
  p.Untitled = false;
  p.Modified = false;
  return true;
}

}  // namespace pelmar
