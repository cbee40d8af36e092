// The program's own error codes of the file operations (copy, comparison, deletion, Recycle
// Bin, security). They sit beside the system's codes of errorcodes.h and are turned into text
// by the same error description.
#pragma once

#include <cstdint>

namespace pelmar::fileop {

constexpr std::uint32_t kInterrupted = 1235;         // the user interrupted the operation
constexpr std::uint32_t kSizesDiffer = 2000;         // compared files have different sizes
constexpr std::uint32_t kContentsDiffer = 2001;      // compared contents are not identical
constexpr std::uint32_t kNegativeRead = 2004;        // a read failed without a system code
constexpr std::uint32_t kNegativeWrite = 2005;       // a write failed without a system code
constexpr std::uint32_t kBlockLengthDiffers = 2010;  // a block was written with another length
constexpr std::uint32_t kTotalsDiffer = 2011;        // the totals read and written disagree
constexpr std::uint32_t kBadSecurityDescriptor = 2012;
constexpr std::uint32_t kStillExistsAfterRecycle = 12101;
constexpr std::uint32_t kReadOnlyNotAllowed = 12102;  // read-only and overwriting it is not allowed
constexpr std::uint32_t kCompressionFailed = 12201;
constexpr std::uint32_t kExpansionFailed = 12202;
constexpr std::uint32_t kStreamFailed = 12203;
constexpr std::uint32_t kSafeTargetDirMissing = 16387;  // safe copy: the target directory is missing
constexpr std::uint32_t kTempNotCreatedFlag = 0x4000;  // OR-ed onto the system code
constexpr std::uint32_t kTempNotRenamedFlag = 0x8000;  // OR-ed onto the system code

}  // namespace pelmar::fileop
