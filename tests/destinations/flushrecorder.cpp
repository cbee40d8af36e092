/*
 * Records which files are flushed while a cFlushRecorder lives, by defining fdatasync and fsync in
 * the test binary itself. Each wrapper notes the descriptor's current name, read from
 * /proc/self/fd, and then calls the next definition found through dlsym(RTLD_NEXT). The recorder
 * creates and deletes a global list guarded by one mutex, and flushes made while no recorder is
 * alive are not noted.
 */
#include "flushrecorder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QFile>
#include <cstdio>
#include <mutex>

namespace pelmar::test {

namespace {

std::mutex g_mutex;
QStringList *g_flushed = nullptr;

// The name the open file `fd` has now, from the process's descriptor links.
QString NameOf(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char name[4096];
  // readlink does not add a terminator, so the returned length bounds the name, and one byte of
  // the buffer is kept spare. A failed lookup records an empty name.
  const ssize_t length = ::readlink(link, name, sizeof name - 1);
  return length < 0 ? QString() : QFile::decodeName(QByteArray(name, int(length)));
}

void Note(int fd) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (g_flushed) *g_flushed << NameOf(fd);
}

using tSync = int (*)(int);

tSync Next(const char *name) { return reinterpret_cast<tSync>(::dlsym(RTLD_NEXT, name)); }

}  // namespace

cFlushRecorder::cFlushRecorder() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  g_flushed = new QStringList;
}

cFlushRecorder::~cFlushRecorder() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  delete g_flushed;
  g_flushed = nullptr;
}

QStringList cFlushRecorder::Flushed() const {
  const std::lock_guard<std::mutex> lock(g_mutex);
  return g_flushed ? *g_flushed : QStringList();
}

}  // namespace pelmar::test

extern "C" int fdatasync(int fd) {
  pelmar::test::Note(fd);
  // The next definition is looked up once, on the first call.
  static const pelmar::test::tSync next = pelmar::test::Next("fdatasync");
  return next(fd);
}

extern "C" int fsync(int fd) {
  pelmar::test::Note(fd);
  static const pelmar::test::tSync next = pelmar::test::Next("fsync");
  return next(fd);
}
