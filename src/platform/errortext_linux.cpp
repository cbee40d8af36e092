#include "platform/errortext.h"

#include <cstring>

#include "platform/errorcodes.h"

namespace pelmar {

namespace {

// The highest errno value the search below tries; Linux defines fewer than 140.
constexpr int kLastErrno = 200;

// strerror_r comes in two shapes (GNU returns the text, XSI fills the buffer).
[[maybe_unused]] const char *PickText(const char *gnuResult, const char *) { return gnuResult; }
[[maybe_unused]] const char *PickText(int xsiResult, const char *buffer) { return xsiResult == 0 ? buffer : ""; }

QString ErrnoText(int err) {
  char buffer[256] = {};
  const char *text = PickText(strerror_r(err, buffer, sizeof buffer), buffer);
  const QString result = QString::fromLocal8Bit(text);
  // glibc answers unknown numbers with "Unknown error N": that is no description.
  if (result.startsWith(QLatin1String("Unknown error"))) return {};
  return result;
}

}  // namespace

QString SystemErrorText(std::uint32_t code) {
  if (code & kErrnoFlag) {
    const int err = errnoFromError(code);
    return err > 0 ? ErrnoText(err) : QString();
  }
  if (code == 0) return {};
  for (int err = 1; err <= kLastErrno; ++err)
    if (errorFromErrno(err) == code) return ErrnoText(err);
  return {};
}

}  // namespace pelmar
