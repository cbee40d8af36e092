/*
 * Keeps the stamps list as a vector searched linearly, and converts it to and from the numbered
 * line form of the list file. ReadFile and FromLines both clear the list first, so a failed read
 * leaves it empty. Put replaces an existing entry, while FromLines appends entries as they are
 * read without checking for repeats. Only the separators in folder and sub-path are translated;
 * names are stored as they are.
 */
#include "destinations/ftpstampslist.h"

#include "platform/dirsep.h"
#include "settings/linereader.h"
#include "settings/textcodec.h"

namespace pelmar {
namespace {

QString ToStored(QString path) { return path.replace(QChar(kDirSep), u'\\'); }
QString FromStored(QString path) { return path.replace(u'\\', QChar(kDirSep)); }

}  // namespace

const cFtpStamp *cFtpStampsList::Find(const QString &folder, const QString &subPath, const QString &name) const {
  for (const cFtpStamp &s : m_entries)
    if (s.Name == name && s.SubPath == subPath && s.Folder == folder) return &s;
  return nullptr;
}

const cFtpStamp *cFtpStampsList::FindByRelative(const QString &folder, const QString &relativeName) const {
  for (const cFtpStamp &s : m_entries) {
    // Checking the length first means the SubPath prefix and the Name suffix together cover all of
    // relativeName without overlapping, so a match is the same as relativeName == SubPath + Name
    // without building the joined string.
    if (s.Folder != folder || relativeName.size() != s.SubPath.size() + s.Name.size()) continue;
    if (relativeName.startsWith(s.SubPath) && relativeName.endsWith(s.Name)) return &s;
  }
  return nullptr;
}

const cFtpStamp *cFtpStampsList::FindFile(const QString &directory, const QString &name) const {
  for (const cFtpStamp &s : m_entries) {
    // Same length test as in FindByRelative: directory must be exactly Folder followed by SubPath.
    if (s.Name != name || s.Folder.size() + s.SubPath.size() != directory.size()) continue;
    if (directory.startsWith(s.Folder) && directory.endsWith(s.SubPath)) return &s;
  }
  return nullptr;
}

bool cFtpStampsList::Remove(const QString &folder, const QString &subPath, const QString &name) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->Name == name && it->SubPath == subPath && it->Folder == folder) {
      m_entries.erase(it);
      return true;
    }
  }
  return false;
}

// The replaced entry moves to the end of the list.
void cFtpStampsList::Put(cFtpStamp stamp) {
  Remove(stamp.Folder, stamp.SubPath, stamp.Name);
  m_entries.push_back(std::move(stamp));
}

std::uint32_t cFtpStampsList::FromLines(const QStringList &lines) {
  m_entries.clear();
  if (lines.isEmpty()) return 0;
  const std::int64_t announced = cLineReader::ToInt(lines[0]);
  qsizetype at = 1;
  for (std::int64_t k = 0; k < announced; ++k) {
    // Checked before each entry, so a count larger than the lines present stops here with the
    // entries already read. A count of zero, a negative count or one that does not parse reads no
    // entries.
    if (at + 5 > lines.size()) return kStampsListIncomplete;
    cFtpStamp s;
    s.Folder = FromStored(lines[at]);
    s.SubPath = FromStored(lines[at + 1]);
    s.Name = lines[at + 2];
    // The halves were written as signed 32-bit numbers, and the cast to uint32 restores their
    // bits: a low half written as -1 becomes 0xFFFFFFFF.
    const std::uint32_t low = std::uint32_t(cLineReader::ToInt(lines[at + 3]));
    const std::uint32_t high = std::uint32_t(cLineReader::ToInt(lines[at + 4]));
    s.Stamp = (std::uint64_t(high) << 32) | low;
    m_entries.push_back(std::move(s));
    at += 5;
  }
  return 0;
}

QStringList cFtpStampsList::ToLines() const {
  QStringList lines;
  lines.reserve(qsizetype(1 + 5 * m_entries.size()));
  lines << QString::number(m_entries.size());
  for (const cFtpStamp &s : m_entries) {
    lines << ToStored(s.Folder) << ToStored(s.SubPath) << s.Name;
    lines << QString::number(std::int32_t(std::uint32_t(s.Stamp & 0xffffffffu)));
    lines << QString::number(std::int32_t(std::uint32_t(s.Stamp >> 32)));
  }
  return lines;
}

std::uint32_t cFtpStampsList::ReadFile(const QString &path) {
  m_entries.clear();
  cResult<QStringList> lines = ReadTextFile(path);
  if (!lines) return lines.error().code;
  return FromLines(*lines);
}

std::uint32_t cFtpStampsList::WriteFile(const QString &path) const {
  return WriteTextFile(path, ToLines(), eFileMode::Normal).code;
}

}  // namespace pelmar
