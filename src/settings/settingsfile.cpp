#include "settings/settingsfile.h"

#include "engine/runui.h"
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

const QString kApplicationTitle = QStringLiteral("Pelmar 6");

// The text of a failed file operation: the system's description, or the number when there is
// none.
QString FailureText(const cError &error) {
  if (!error.detail.isEmpty()) return error.detail;
  return QStringLiteral("Error %1.").arg(error.code);
}

void Report(cRunUi *ui, const QString &what, const QString &path, const QString &text) {
  if (ui) ui->TimedError({kApplicationTitle, what, path, text});
}

void SetReadFailure(cParameters &p) {
  p.FileKind = kFileUnknown;
  p.Converted = false;
  p.ProfileFileName = kNoFile.toString();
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
  if (!reader.Next(first)) return kFileUnknown;
  converted = false;
  if (first == kProfileFormatLine) {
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
  return ReadOlderFormat(reader, first, p);
}

}  // namespace

bool ReadFile(cParameters &p, const QString &path, cRunUi *ui, QString *failure) {
  p.LogParameters.CurrentLogFile.clear();
  QString text;
  cResult<QStringList> lines = ReadTextFile(path);
  std::uint8_t kind = kFileUnknown;
  bool converted = false;
  if (!lines) {
    text = FailureText(lines.error());
  } else {
    cLineReader reader(std::move(*lines));
    kind = ReadLines(p, reader, converted);
    if (kind == kFileUnknown) text = kInvalidFileFormat;
  }
  // SetProfileDefaults may have filled it again.
  p.LogParameters.CurrentLogFile.clear();
  if (kind == kFileUnknown) {
    SetReadFailure(p);
    if (failure) *failure = text;
    Report(ui, QStringLiteral("Error reading"), path, text);
    return false;
  }
  SetReadNames(p, path, kind, converted);
  if (kind == kFileProfile) ReadLastSuccessfulRun(p, path);
  p.Untitled = false;
  p.Modified = false;
  return true;
}

bool WriteFile(cParameters &p, const QString &path, cRunUi *ui, QString *failure) {
  const bool batch = p.FileKind == kFileBatch;
  const QStringList lines = batch ? BatchLines(p.BatchParameters) : ProfileLines(p);
  p.Converted = false;
  if (batch) {
    p.BatchFileName = path;
    p.ProfileFileName.clear();
  } else {
    p.ProfileFileName = path;
    p.BatchFileName.clear();
  }
  p.CurrentFileName = path;
  p.ProgrammParameters.LastFile = path;
  const cError error = WriteTextFile(path, lines, eFileMode::Private);
  if (error) {
    const QString text = FailureText(error);
    if (failure) *failure = text;
    Report(ui, QStringLiteral("Error writing"), path, text);
    return false;
  }
  p.Untitled = false;
  p.Modified = false;
  return true;
}

}  // namespace pelmar
