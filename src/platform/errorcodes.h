// Error codes carried through the program. They are the numbers of the Windows system errors
// (so that logs and stored files read the same on every platform) plus the program's own codes.
// errno values are mapped to the nearest Windows number; an errno without one is carried as
// kErrnoFlag | errno and described with the system's text.
#pragma once

#include <cstdint>

namespace pelmar {

namespace win {
constexpr std::uint32_t kSuccess = 0;
constexpr std::uint32_t kInvalidFunction = 1;
constexpr std::uint32_t kFileNotFound = 2;
constexpr std::uint32_t kPathNotFound = 3;
constexpr std::uint32_t kTooManyOpenFiles = 4;
constexpr std::uint32_t kAccessDenied = 5;
constexpr std::uint32_t kInvalidHandle = 6;
constexpr std::uint32_t kNotEnoughMemory = 8;
constexpr std::uint32_t kInvalidData = 13;
constexpr std::uint32_t kOutOfMemory = 14;
constexpr std::uint32_t kNotSameDevice = 17;
constexpr std::uint32_t kNoMoreFiles = 18;
constexpr std::uint32_t kWriteProtect = 19;
constexpr std::uint32_t kNotReady = 21;
constexpr std::uint32_t kCrc = 23;
constexpr std::uint32_t kSeek = 25;
constexpr std::uint32_t kWriteFault = 29;
constexpr std::uint32_t kReadFault = 30;
constexpr std::uint32_t kGenFailure = 31;
constexpr std::uint32_t kSharingViolation = 32;
constexpr std::uint32_t kLockViolation = 33;
constexpr std::uint32_t kHandleEof = 38;
constexpr std::uint32_t kHandleDiskFull = 39;
constexpr std::uint32_t kNotSupported = 50;
constexpr std::uint32_t kBadNetPath = 53;
constexpr std::uint32_t kNetworkBusy = 54;
constexpr std::uint32_t kUnexpectedNetworkError = 59;
constexpr std::uint32_t kBadNetName = 67;
constexpr std::uint32_t kFileExists = 80;
constexpr std::uint32_t kCannotMake = 82;
constexpr std::uint32_t kInvalidPassword = 86;
constexpr std::uint32_t kInvalidParameter = 87;
constexpr std::uint32_t kBrokenPipe = 109;
constexpr std::uint32_t kOpenFailed = 110;
constexpr std::uint32_t kBufferOverflow = 111;
constexpr std::uint32_t kDiskFull = 112;
constexpr std::uint32_t kInvalidName = 123;
constexpr std::uint32_t kDirNotEmpty = 145;
constexpr std::uint32_t kBusy = 170;
constexpr std::uint32_t kAlreadyExists = 183;
constexpr std::uint32_t kFilenameExcedRange = 206;
constexpr std::uint32_t kFileTooLarge = 223;
constexpr std::uint32_t kDirectory = 267;
constexpr std::uint32_t kOperationAborted = 995;
constexpr std::uint32_t kIoPending = 997;
constexpr std::uint32_t kCantResolveFilename = 1921;  // too many levels of symbolic links
constexpr std::uint32_t kRequestAborted = 1235;       // the user interrupted the operation
constexpr std::uint32_t kPrivilegeNotHeld = 1314;
constexpr std::uint32_t kTimeout = 1460;
constexpr std::uint32_t kDiskQuotaExceeded = 1295;
constexpr std::uint32_t kConnectionRefused = 1225;
}  // namespace win

// An errno value that has no Windows counterpart.
constexpr std::uint32_t kErrnoFlag = 0x20000000;

// Maps an errno value to the error code carried by the program (see the header comment).
std::uint32_t errorFromErrno(int err);

// The errno value behind a code made by errorFromErrno, or 0 when the code is not of that kind.
inline int errnoFromError(std::uint32_t code) {
  return (code & kErrnoFlag) ? int(code & ~kErrnoFlag) : 0;
}

}  // namespace pelmar
