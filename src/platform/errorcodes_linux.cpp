/*
 * Maps errno values to the Windows-numbered codes declared in errorcodes.h. Several errno values
 * share one code (EMFILE and ENFILE, EACCES and EPERM, ETXTBSY and EBUSY), so a code cannot be
 * turned back into one exact errno.
 */
#include "platform/errorcodes.h"

#include <cerrno>

namespace pelmar {

std::uint32_t errorFromErrno(int err) {
  switch (err) {
    // Zero maps to success, so a success never carries kErrnoFlag.
    case 0: return win::kSuccess;
    case ENOENT: return win::kFileNotFound;
    case ENOTDIR: return win::kPathNotFound;
    case EMFILE:
    case ENFILE: return win::kTooManyOpenFiles;
    case EACCES:
    case EPERM: return win::kAccessDenied;
    case EBADF: return win::kInvalidHandle;
    case ENOMEM: return win::kNotEnoughMemory;
    case EXDEV: return win::kNotSameDevice;
    case EROFS: return win::kWriteProtect;
    case EIO: return win::kGenFailure;
    case ETXTBSY:
    case EBUSY: return win::kBusy;
    case ENOSPC: return win::kDiskFull;
    case EDQUOT: return win::kDiskQuotaExceeded;
    case EEXIST: return win::kAlreadyExists;
    case ENAMETOOLONG: return win::kFilenameExcedRange;
    case ENOTEMPTY: return win::kDirNotEmpty;
    case EINVAL: return win::kInvalidParameter;
    case EISDIR: return win::kDirectory;
    case EFBIG: return win::kFileTooLarge;
    case EPIPE: return win::kBrokenPipe;
    case ELOOP: return win::kCantResolveFilename;
    case ENOTSUP: return win::kNotSupported;
    case ETIMEDOUT: return win::kTimeout;
    case ECONNREFUSED: return win::kConnectionRefused;
    case ECANCELED: return win::kOperationAborted;
    // An unlisted errno keeps its number under the flag: 71 becomes 0x20000047, which
    // errnoFromError turns back into 71.
    default: return kErrnoFlag | std::uint32_t(err);
  }
}

}  // namespace pelmar
