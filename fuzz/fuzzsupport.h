// Helpers shared by the fuzz targets: the input as bytes, a per-process temporary directory for
// readers that need a file, and a check that stops the fuzzer on a broken property.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace pelmar::fuzz {

inline QByteArray Bytes(const std::uint8_t *data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Stops the run with a message; libFuzzer keeps the input that got here as a crash file.
#define PELMAR_FUZZ_CHECK(condition)                                                      \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

// A directory of this process only, removed when the process ends normally. It lies in
// /dev/shm when there is one (writes that sync to the disk cost nothing there), else in the
// system temporary folder.
inline const QString &ProcessTempDir() {
  static QTemporaryDir dir = [] {
    const QString shm = QStringLiteral("/dev/shm");
    const QFileInfo info(shm);
    if (info.isDir() && info.isWritable()) return QTemporaryDir(shm + QStringLiteral("/pelmar-fuzz-XXXXXX"));
    return QTemporaryDir(QDir::tempPath() + QStringLiteral("/pelmar-fuzz-XXXXXX"));
  }();
  static const QString path = [] {
    if (!dir.isValid()) {
      std::fprintf(stderr, "cannot create a temporary directory\n");
      std::abort();
    }
    return dir.path() + QLatin1Char('/');
  }();
  return path;
}

// Writes `bytes` as the file `name` in the process's temporary directory and returns its path.
inline QString PutTempFile(const QString &name, const QByteArray &bytes) {
  const QString path = ProcessTempDir() + name;
  QFile file(path);
  PELMAR_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  PELMAR_FUZZ_CHECK(file.write(bytes) == bytes.size());
  return path;
}

}  // namespace pelmar::fuzz
