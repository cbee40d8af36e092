// ErrorDescription: the text of an error code, as shown in reports and written to the log.
//
// A code is a Windows system error number, one of the program's own codes, or an errno carried
// as kErrnoFlag | errno (platform/errorcodes.h). The bits 0x4000 and 0x8000 mark failures of the
// safe copy (the temporary file could not be created, or could not replace the target).
#pragma once

#include <QString>
#include <cstdint>

#include "platform/fileopcodes.h"

namespace pelmar {

// Own codes of the file operations, destinations and stamps list. Those of the file operations
// are defined once, beside the operations (platform/fileopcodes.h).
namespace owncode {
constexpr std::uint32_t kUserRequest = fileop::kInterrupted;
constexpr std::uint32_t kSizesDiffer = fileop::kSizesDiffer;
constexpr std::uint32_t kContentsDiffer = fileop::kContentsDiffer;
constexpr std::uint32_t kInvalidFileFormat = 2002;
constexpr std::uint32_t kSnapshotUntitled = 2003;
constexpr std::uint32_t kNothingRead = fileop::kNegativeRead;
constexpr std::uint32_t kNothingWritten = fileop::kNegativeWrite;
constexpr std::uint32_t kReadWrittenDiffer = fileop::kBlockLengthDiffers;
constexpr std::uint32_t kTotalsDiffer = fileop::kTotalsDiffer;
constexpr std::uint32_t kSecurityUnreadable = fileop::kBadSecurityDescriptor;
constexpr std::uint32_t kUnknownFileError = fileop::kStillExistsAfterRecycle;
constexpr std::uint32_t kReadOnly = fileop::kReadOnlyNotAllowed;
constexpr std::uint32_t kSameName = 12103;
constexpr std::uint32_t kNameExists = 12104;
constexpr std::uint32_t kCompressionFailed = fileop::kCompressionFailed;
constexpr std::uint32_t kDecompressionFailed = fileop::kExpansionFailed;
constexpr std::uint32_t kCopyingFailed = fileop::kStreamFailed;
constexpr std::uint32_t kZipFileNotFound = 12301;
constexpr std::uint32_t kZipCannotWrite = 12302;
constexpr std::uint32_t kZipCannotAccessDirectory = 12303;
constexpr std::uint32_t kZipSpecSkipped = 12304;
constexpr std::uint32_t kZipCannotRead = 12305;
constexpr std::uint32_t kZipFileTooLarge = 12306;
constexpr std::uint32_t kZipTooManyEntries = 12307;
constexpr std::uint32_t kZipArchiveTooLarge = 12308;
constexpr std::uint32_t kListIncomplete = 12401;
constexpr std::uint32_t kLastFailure = 12402;
constexpr std::uint32_t kKeyTooShort = 12601;  // described by the DIRKEYNOTREAD report itself
}  // namespace owncode

constexpr std::uint32_t kSafeCopyTempFlag = fileop::kTempNotCreatedFlag;
constexpr std::uint32_t kSafeCopyRenameFlag = fileop::kTempNotRenamedFlag;

// What some own codes are described with: the messages last recorded by the compression
// streams and by the run or a transport, and whether the destination is encrypted. The run
// owns one and fills it just before it reports one of these codes.
struct cErrorContext {
  QString CompressionMessage;  // last message of the compression library (12201 to 12203)
  QString LastFailure;         // last failure text (12402): exception or server reply
  bool DestinationEncrypted = false;  // adds the key hint to 12202
};

// The text of `code`:
// - "Copy safely: Temporary file: " when bit 0x4000 is set, else "Copy safely: Rename: " when
//   bit 0x8000 is set (only that bit is cleared), then "Error %d" with the remaining code;
// - a system code with a text of the program's own gets " - " + that text;
// - an own code replaces everything by its text (the prefix too);
// - any other code gets " - " + the system's text (trailing blanks, line breaks and dots
//   removed) + ".", or " (no error description available)" when the system has none.
// 12402 with no recorded failure text is described as a code without a description.
QString ErrorDescription(std::uint32_t code, const cErrorContext &context = {});

}  // namespace pelmar
