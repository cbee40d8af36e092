// Lists one directory: its files with their state, and the names of its subdirectories.
//
// The listing keeps every name in one byte arena (UTF-8, as the file system has it), so a
// directory of many files costs one buffer and one vector, reused from directory to directory.
// Symbolic links are never followed (no loops, no escape from the tree): each is listed as a
// link with its own write time and the length of its target text as its size. Sockets, pipes
// and devices are listed as special entries, so that the caller can say that it passes them
// over. Inside a run's confined trees (platform/beneath.h) the directory itself is reached
// without following links.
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
    bool IsLink = false;     // a symbolic link (never a directory)
    bool IsSpecial = false;  // a socket, pipe or device
    cListedInfo Info;
  };

  void Clear() {
    m_arena.clear();
    m_entries.clear();
  }
  // Adds an entry; `name` is UTF-8.
  void Add(std::string_view name, bool isDirectory, const cListedInfo &info = {});
  // Adds a symbolic link or a special entry (`name` UTF-8).
  void AddLink(std::string_view name, const cListedInfo &info);
  void AddSpecial(std::string_view name);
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

// The attribute bit of a listed link (the Windows number of a reparse point).
constexpr std::uint32_t kLinkAttribute = 0x400;

// Time base of the listed write times.
enum class eTimeBase { Utc, Local };

// Lists `directory` (an absolute path) into `out`, which is cleared first. Attributes follow
// the Linux mapping: read-only when the owner may not write, hidden when the name starts with
// ".", directory for directories, 0x400 (kLinkAttribute) for a link. Returns 0 on success, 2 (file not found) or 3 (path not
// found) when the directory does not exist, or the error code of the failure (5 access denied,
// ...), also when the status of one of its entries cannot be read (a directory that may be read
// but not entered); `out` holds nothing then. An entry that vanishes while it is listed is left
// out.
// A directory inside a confined tree that is reached through a link fails with 1921.
std::uint32_t ListDirectory(const QString &directory, eTimeBase timeBase, cDirListing &out);

// Lists only the entries `names` (UTF-8) of `directory` into `out`, which is cleared first,
// exactly as ListDirectory would list them; a name that does not exist adds nothing. Costs one
// opening of the directory and one stat per name instead of reading the whole directory.
// Returns what ListDirectory returns for the directory itself.
std::uint32_t ListSomeEntries(const QString &directory, const std::vector<std::string_view> &names,
                              eTimeBase timeBase, cDirListing &out);

}  // namespace pelmar
