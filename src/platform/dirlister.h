// Lists one directory: its files with their state, and the names of its subdirectories.
//
// The listing keeps every name in one byte arena (UTF-8, as the file system has it), so a
// directory of many files costs one buffer and one vector, reused from directory to directory.
// Symbolic links to directories are not followed (no loops, no escape from the tree); a link to
// a file is listed as that file. Sockets, pipes and devices are left out.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelmar {

// The state of one file as the listing reads it (the fields of cFileInfo).
struct cListedInfo {
  std::uint32_t FileAttributes = 0;
  std::uint64_t WriteTime = 0;
  std::int64_t Size = 0;
};

class cDirListing {
 public:
  struct cEntry {
    std::uint32_t Offset = 0;  // into the arena
    std::uint32_t Length = 0;
    bool IsDirectory = false;
    cListedInfo Info;
  };

  void Clear() {
    m_arena.clear();
    m_entries.clear();
  }
  // Adds an entry; `name` is UTF-8.
  void Add(std::string_view name, bool isDirectory, const cListedInfo &info = {});
  // Adds an entry from a Unicode name (the archive and server listers).
  void Add(QStringView name, bool isDirectory, const cListedInfo &info = {});

  const std::vector<cEntry> &Entries() const { return m_entries; }
  std::vector<cEntry> &Entries() { return m_entries; }
  std::string_view Name(const cEntry &e) const { return {m_arena.data() + e.Offset, e.Length}; }
  QString NameString(const cEntry &e) const;

 private:
  std::string m_arena;
  std::vector<cEntry> m_entries;
};

// Time base of the listed write times.
enum class eTimeBase { Utc, Local };

// Lists `directory` (an absolute path) into `out`, which is cleared first. Attributes follow
// the Linux mapping: read-only when the owner may not write, hidden when the name starts with
// ".", directory for directories. Returns 0 on success, 2 (file not found) or 3 (path not
// found) when the directory does not exist, or the error code of the failure (5 access denied,
// ...); `out` holds nothing then.
std::uint32_t ListDirectory(const QString &directory, eTimeBase timeBase, cDirListing &out);

}  // namespace pelmar
