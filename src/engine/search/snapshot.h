// cSnapshot: which files existed in which directory pair on each side after the previous
// synchronisation, so the next one can tell a file deleted on one side from a new file on the
// other.
//
// The file (profile path + ".lst") is a list of text lines: the number N of directory pairs,
// then N blocks of source directory, number of source names, the names, destination
// directory, number of destination names, the names. After the blocks the file records what
// it was made against: the line "Made against", then the file system identity and the path of
// the source root and of the destination. Readers that stop after the blocks ignore them.
//
// A line cannot hold a line break: the reader would split it and every line after it would be
// read as something else, down to the identity, so that the whole file would not be trusted.
// Names and folders with a line break (both legal on Linux) are therefore left out of the file
// rather than escaped, which keeps the lines of every other name as they always were: such a
// pair is looked up as never seen, so it is copied and never deleted, while the rest of the
// file keeps deciding (HoldsLineBreak below).
//
// The snapshot's word deletes files, so it is trusted only for the trees it was made against:
// when the source or the destination is now another file system or another path (a disk
// swapped, an empty mount point, a profile pointed elsewhere), or the file does not say, the
// lookups answer "not there" and orphans are copied as without a snapshot.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/run/candidate.h"

namespace pelmar {

class cRun;
class cParameters;
struct cSearchServices;

struct cSnapItem {
  QString Directory;  // relative, starting and ending with the separator
  QStringList Names;  // Name + Extension of each file (a name without extension ends with ".")
};

// What a snapshot was made against.
struct cSnapIdentity {
  QString SrcFileSystem, SrcPath, DestFileSystem, DestPath;
  bool IsEmpty() const { return SrcPath.isEmpty() && DestPath.isEmpty(); }
  bool operator==(const cSnapIdentity &) const = default;
};

// The identity of the run's trees: the expanded source drive, and the destination directory
// (a destination on a local drive), the archive (OneArchiveFile) or the server and directory
// (a destination off this computer), by the features of the run's destination.
cSnapIdentity CurrentSnapIdentity(const cRun &run);

class cSnapshot {
 public:
  cSnapIdentity Identity;  // as recorded in the file read

  // Replaces the contents with the file's. Shows the information window's progress bar,
  // lets window messages run and stops early when the run is canceled. Returns 0, the error
  // code of reading (2 when there is no file; 2003 for an invalid name). Counts that are not
  // numbers read as 0; a file shorter than its counts ends the reading without error.
  // Afterwards the lookups are trusted only when the recorded identity equals `current`.
  // The file is read in pieces and decoded line by line (settings/textlinestream.h): only the
  // names in UTF-8 are held, never the file or its lines as strings.
  std::uint32_t ReadSnapshot(const QString &path, cRun &run, const cSnapIdentity &current);
  // Reads already loaded lines (the part of ReadSnapshot after loading the file).
  void ReadLines(const QStringList &lines, cRun *run, const cSnapIdentity &current);

  // The items read of each side in file order, each with its names in byte order (for tests).
  std::vector<cSnapItem> SrcItems() const { return m_src.Items(); }
  std::vector<cSnapItem> DestItems() const { return m_dest.Items(); }

  // True when the recorded identity matched the current one when the file was read.
  bool Trusted() const { return m_trusted; }

  // True when the first item of that side whose directory equals `relDir` lists `fileName`
  // (exact comparison: the file system tells letter case apart). False when not trusted.
  bool SnapshotHasSrcFile(const QString &relDir, const QString &fileName) const;
  bool SnapshotHasDestFile(const QString &destRel, const QString &fileName) const;

  // Frees all items (right after the search).
  void ReleaseLookups();

 private:
  class cReader;
  // The items of one side: the names of all items in one UTF-8 buffer, each item's names a
  // range of `Names` sorted by their bytes for the lookup.
  struct cSide {
    struct cItem {
      QString Directory;
      std::uint32_t First, Count;
    };
    struct cName {
      std::uint32_t Offset, Size;
    };
    std::vector<cItem> Items_;
    std::vector<cName> Names;
    std::string Text;
    QHash<QString, int> FirstItem;  // directory -> first item with it

    void Open(const QString &directory);
    void Add(QStringView name);
    void Close();  // sorts the names of the last item and indexes its directory
    bool Has(const QString &dir, const QString &fileName) const;
    std::vector<cSnapItem> Items() const;
    std::string_view NameAt(const cName &n) const { return {Text.data() + n.Offset, n.Size}; }
  };

  cSide m_src, m_dest;
  bool m_trusted = false;
};

// True when `text` holds a line feed or a carriage return, the characters that end a line of
// the file (settings/textlinestream.h). A file name that holds one, and every name of a folder
// whose source or destination path holds one, is left out of the file by both of its writers
// (SnapshotLines and cSnapshotDraft), alike, so that they give the same bytes. The UTF-8 form
// is for names as listed: these two bytes stand for nothing else in UTF-8.
bool HoldsLineBreak(QStringView text);
bool HoldsLineBreak(std::string_view utf8);

// The lines of a snapshot file: the blocks of every directory pair with a file on one of its
// sides, each listing, in candidate order, the names of the candidates of that folder index
// whose source (destination) file exists; the block count first; the identity at the end.
// Names and folders that HoldsLineBreak are left out; a block left without names is not written.
QStringList SnapshotLines(const cCandidateList &candidates, const QStringList &srcFolders,
                          const QStringList &destFolders, const cSnapIdentity &identity);

// The line that opens the identity after the blocks.
QString SnapshotIdentityMarker();

// Writes the file from the run's snapshot draft (snapshotdraft.h) when it can give the file
// the search below would give, else by WriteSnapshotBySearch; the draft is used up either way.
// Returns 0, 1235 when the run was canceled (no file written), or the error code of writing
// (2003 for an invalid name). The environment variable PELMAR_SNAPSHOT_BY_SEARCH makes it
// always search (for measuring both ways).
std::uint32_t WriteSnapshot(const QString &path, cRun &run, const cSearchServices *services = nullptr);

// Re-searches the trees in snapshot mode (every compare pair that passes the filters becomes
// a candidate; the enforce and delete lists stay empty) and writes the file, replacing the
// old one as a whole. The run's counters of searched pairs are restored afterwards. Returns
// 0, 1235 when the run was canceled (no file written), or the error code of writing (2003 for
// an invalid name). `services` gives the destination lister of a Zip or FTP destination (its
// snapshot lookup and stored sizes are not used).
std::uint32_t WriteSnapshotBySearch(const QString &path, cRun &run, const cSearchServices *services = nullptr);

}  // namespace pelmar
