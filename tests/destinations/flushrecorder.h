// Which files the code under test flushes to the device, and under which name. The test
// binary's own fdatasync and fsync stand before the C library's (and call them): each notes the
// name the file has at that moment, so a file flushed before its rename shows its temporary
// name, one flushed after it the final one.
#pragma once

#include <QStringList>

namespace pelmar::test {

// Records while it lives; one at a time.
class cFlushRecorder {
 public:
  cFlushRecorder();
  ~cFlushRecorder();
  cFlushRecorder(const cFlushRecorder &) = delete;
  cFlushRecorder &operator=(const cFlushRecorder &) = delete;

  // The names of the files flushed so far, in order.
  QStringList Flushed() const;
};

}  // namespace pelmar::test
