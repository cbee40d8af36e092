/*
 * Checks that errno values map to fixed Windows-style numbers, and that an errno with no mapping
 * is carried inside the code behind kErrnoFlag so errnoFromError can get it back.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

TEST(ErrorCodes, ErrnoMapsToWindowsNumbers) {
  struct Row { int err; std::uint32_t code; };
  const Row rows[] = {
      {0, 0},       {ENOENT, 2},        {ENOTDIR, 3}, {EACCES, 5},
      {EPERM, 5},   {ENOSPC, 112},      {EEXIST, 183}, {ENAMETOOLONG, 206},
  };
  for (const Row &row : rows) EXPECT_EQ(errorFromErrno(row.err), row.code) << row.err;
}

TEST(ErrorCodes, UnmappedErrnoIsCarriedWithFlag) {
  const std::uint32_t code = errorFromErrno(EOWNERDEAD);
  EXPECT_EQ(code & kErrnoFlag, kErrnoFlag);
  EXPECT_EQ(errnoFromError(code), EOWNERDEAD);
  // A mapped code without the flag gives 0 from errnoFromError, not an errno.
  EXPECT_EQ(errnoFromError(win::kAccessDenied), 0);
}

}  // namespace
}  // namespace pelmar
