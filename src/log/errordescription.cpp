/*
 * Builds the text of an error code for reports and the log. ErrorDescription first turns a
 * safe-copy flag into a prefix. It then looks the code up among the program's own codes, whose
 * text replaces everything. Next it checks the system codes the program words itself, and last it
 * asks the system for its text. Some own codes take part of their text from the caller's
 * cErrorContext.
 */
#include "log/errordescription.h"

#include "platform/errortext.h"

namespace pelmar {

namespace {

struct cCodeText {
  std::uint32_t code;
  const char *text;
};

// System codes whose text the program words itself.
constexpr cCodeText kSystemTexts[] = {
    {0, "Success."},
    {2, "File not found."},
    {3, "Path not found or path too long."},
    {4, "Too many open files."},
    {5, "File/directory read-only/hidden/system or insufficient permissions."},
    {15, "Drive not found."},
    {19, "Disk read-only."},
    {20, "Cannot find the device specified."},
    {21, "Device not ready."},
    {23, "CRC error."},
    {26, "Disk is not a DOS disk."},
    {29, "Cannot write to device."},
    {30, "Cannot read from device."},
    {31, "General failure."},
    {32, "File is being used by another process."},
    {33, "Another process has locked the file."},
    {36, "Too many files opened for sharing."},
    {51, "Remote computer not available."},
    {53, "Network path not found."},
    {54, "Network busy."},
    {64, "Network name no longer available."},
    {65, "Network access denied."},
    {67, "Network share not found."},
    {111, "File name too long."},
    {112, "No more space on disk."},
    {123, "Invalid name."},
    {161, "Path invalid."},
    {206, "Path too long."},
    {1231, "Network unreachable."},
};

// Own codes with a fixed text; the codes whose text depends on the context are handled below.
constexpr cCodeText kOwnTexts[] = {
    {owncode::kUserRequest, "User request."},
    {owncode::kSizesDiffer, "Files have different sizes."},
    {owncode::kContentsDiffer, "File contents are not identical."},
    {owncode::kInvalidFileFormat, "Invalid file format."},
    {owncode::kSnapshotUntitled, "The snapshot is not available as long as the profile is yet untitled."},
    {owncode::kNothingRead, "Nothing read."},
    {owncode::kNothingWritten, "Nothing written."},
    {owncode::kReadWrittenDiffer, "Read and written are different."},
    {owncode::kTotalsDiffer, "Read and written total are different."},
    {owncode::kSecurityUnreadable, "Cannot read permissions and owner."},
    {owncode::kUnknownFileError, "Unknown file error."},
    {owncode::kReadOnly, "File read-only."},
    {owncode::kSameName, "New and old name are identical."},
    {owncode::kNameExists, "Name already exists in this directory."},
    {owncode::kZipFileNotFound, "File not found."},
    {owncode::kZipCannotWrite, "Cannot write file."},
    {owncode::kZipCannotAccessDirectory, "Cannot access directory."},
    {owncode::kZipSpecSkipped, "File not found."},
    {owncode::kZipCannotRead,
     "Cannot read file. Please make sure it is not being locked by another process and that you "
     "have sufficient permissions."},
    {owncode::kZipFileTooLarge, "File exceeds the maximum size of just under 4 GB."},
    {owncode::kZipTooManyEntries, "With the file the archive would exceed its maximum count of 65,534 files."},
    {owncode::kZipArchiveTooLarge, "With the file the archive would exceed its maximum size of just under 4 GB."},
    {owncode::kListIncomplete, "The list is incomplete."},
};

// Scans the table in order; the first row with the code wins, and nullptr means the code is not in
// it.
const char *FindText(const cCodeText *begin, const cCodeText *end, std::uint32_t code) {
  for (const cCodeText *row = begin; row != end; ++row)
    if (row->code == code) return row->text;
  return nullptr;
}

// With message "bad header" this gives "Compression failed - bad header."; with an empty message
// it gives "Compression failed.".
QString StreamText(const char *what, const QString &message) {
  QString text = QLatin1String(what);
  if (!message.isEmpty()) text += QLatin1String(" - ") + message;
  return text + QLatin1Char('.');
}

// The own code's whole text, or a null string when `code` is not an own code.
QString OwnText(std::uint32_t code, const cErrorContext &context) {
  // Fixed texts are tried before the context-dependent codes, so a code in kOwnTexts never reaches
  // the switch.
  if (const char *text = FindText(std::begin(kOwnTexts), std::end(kOwnTexts), code))
    return QString::fromUtf8(text);
  switch (code) {
    case owncode::kCompressionFailed: return StreamText("Compression failed", context.CompressionMessage);
    case owncode::kDecompressionFailed: {
      QString text = StreamText("Decompression failed", context.CompressionMessage);
      if (context.DestinationEncrypted) text += QLatin1String(" Are the decryption key and its size correct?");
      return text;
    }
    case owncode::kCopyingFailed: return StreamText("Copying failed", context.CompressionMessage);
    // An empty recorded failure text returns an empty string. ErrorDescription reads that as no
    // own text and describes the code by its number.
    case owncode::kLastFailure: return context.LastFailure;
    default: return {};
  }
}

// The system's text with trailing blanks, line breaks and dots removed.
QString TrimmedSystemText(std::uint32_t code) {
  QString text = SystemErrorText(code);
  // Strips trailing characters one at a time and only from the end. A text made only of blanks,
  // line breaks, tabs and dots becomes empty, which is then reported as having no description.
  while (!text.isEmpty()) {
    const QChar last = text.back();
    if (last != QLatin1Char(' ') && last != QLatin1Char('\r') && last != QLatin1Char('\n') &&
        last != QLatin1Char('.') && last != QLatin1Char('\t'))
      break;
    text.chop(1);
  }
  return text;
}

}  // namespace

QString ErrorDescription(std::uint32_t code, const cErrorContext &context) {
  QString text;
  // Only one flag is removed. With both bits set, the temporary-file prefix is used and the rename
  // bit stays in the number that is printed.
  if (code & kSafeCopyTempFlag) {
    text = QStringLiteral("Copy safely: Temporary file: ");
    code &= ~kSafeCopyTempFlag;
  } else if (code & kSafeCopyRenameFlag) {
    text = QStringLiteral("Copy safely: Rename: ");
    code &= ~kSafeCopyRenameFlag;
  }
  const QString own = OwnText(code, context);
  // An own code returns its text alone, dropping any safe-copy prefix already built.
  if (!own.isEmpty()) return own;
  // Codes with the top bit set print as negative numbers.
  text += QStringLiteral("Error %1").arg(std::int32_t(code));  // "%d": a signed number
  // For example, 0x4000 | 32 gives "Copy safely: Temporary file: Error 32 - File is being used by
  // another process.".
  if (const char *mine = FindText(std::begin(kSystemTexts), std::end(kSystemTexts), code))
    return text + QLatin1String(" - ") + QString::fromUtf8(mine);
  const QString system = TrimmedSystemText(code);
  // Reached when the system text is empty, including when trimming removed all of it.
  if (system.isEmpty()) return text + QLatin1String(" (no error description available)");
  return text + QLatin1String(" - ") + system + QLatin1Char('.');
}

}  // namespace pelmar
