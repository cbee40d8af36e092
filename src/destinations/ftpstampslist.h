// The stamps list of an FTP destination: for every file the run uploaded, the source file's
// time stamp at the moment of the upload, because the server keeps none. It lives beside the
// profile (profile path + ".ftp") and, optionally, on the server.
//
// File form (text of the profile's kind: written UTF-16LE with byte-order mark and CR LF):
//   line 1        number of entries N, decimal
//   5 lines each  folder, sub-path, name, low 32 bits of the stamp and high 32 bits of the
//                 stamp (both as signed decimal integers)
// Folders and sub-paths are written with "\" as separator, so that the list reads the same on
// every system, and read back with the native one. Numbers that do not parse read as 0.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace pelmar {

// Code of a list that holds fewer entries than its first line announces.
constexpr std::uint32_t kStampsListIncomplete = 12401;

struct cFtpStamp {
  QString Folder;   // the destination directory of the pair as the run's directory list has it
  QString SubPath;  // the pair's relative directory below it (may be empty)
  QString Name;     // file name with extension
  std::uint64_t Stamp = 0;  // UTC file time of the source file when it was uploaded
};

class cFtpStampsList {
 public:
  const std::vector<cFtpStamp> &Entries() const { return m_entries; }
  void Clear() { m_entries.clear(); }

  // The entry of folder + sub-path + name (names compared exactly, as the file system does);
  // null when there is none.
  const cFtpStamp *Find(const QString &folder, const QString &subPath, const QString &name) const;
  // The entry of `folder` whose sub-path + name equals `relativeName`; null when none.
  const cFtpStamp *FindByRelative(const QString &folder, const QString &relativeName) const;
  // The entry of the file `name` in `directory`: folder + sub-path equal to `directory` (so
  // that entries written with a sub-path are found as well as those written without).
  const cFtpStamp *FindFile(const QString &directory, const QString &name) const;
  // Removes the entry of folder + sub-path + name; false when there was none.
  bool Remove(const QString &folder, const QString &subPath, const QString &name);
  // Replaces the entry of the same file, or appends a new one.
  void Put(cFtpStamp stamp);

  // Reads the lines of a list file. Returns 0, or kStampsListIncomplete when fewer complete
  // entries follow than the count announces (the complete ones are kept). The count is only a
  // claim: memory grows with the lines that are really there.
  std::uint32_t FromLines(const QStringList &lines);
  // The lines of the file.
  QStringList ToLines() const;

  // Reads / writes the file itself. Read: 0, kStampsListIncomplete, or the system error code of
  // the failure (a missing file gives 2 and an empty list). Write replaces the file safely (a
  // temporary file renamed over it) and returns 0 or the system error code.
  std::uint32_t ReadFile(const QString &path);
  std::uint32_t WriteFile(const QString &path) const;

 private:
  std::vector<cFtpStamp> m_entries;
};

}  // namespace pelmar
