// The settings in words: a read-only tree of short English lines that describes everything one
// settings object holds. For a profile there is one main node per area (source, destination,
// options, preview, log, scheduler); for a batch file one each for its profiles, options and
// scheduler. A setting that is off gives no line, so the tree reads as a description of what the
// file does. The desktop window draws the tree; the console prints it indented.
//
// Secrets never appear: a password is shown as a fixed mask of eight asterisks whatever its
// length (an empty password shows nothing after "Password: "); keys are never shown.
//
// The nodes that head the tree's sections are recorded in the tree itself (Section), so a window
// can open the page that edits a clicked line; the tree that was filled last holds them.
#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace pelmar {

class cParameters;

// The style mark of a node: how the tree draws it and where a click leads.
enum eNodeMark : std::uint8_t { kMarkNone = 0, kMarkMain = 1, kMarkPage = 2, kMarkGroup = 3 };

// The 23 section nodes.
enum class eTreeSection : std::uint8_t {
  Source, Destination, Options, Preview, Log, Profiles, Scheduler,  // main nodes
  General, DestDirectory, DestZip, DestFtp,                          // page nodes
  Scope, Directories, AgeSize, Orphans, Sorting, Checks, Problems,   // group nodes
  Events, Automation, Logins, BeforeAfter, Miscellaneous,
  Count
};
constexpr int kTreeSectionCount = int(eTreeSection::Count);

struct cTreeNode {
  QString text;
  std::uint8_t mark = kMarkNone;
  int parent = -1;        // -1 for a top-level node
  QList<int> children;    // indexes into the tree's nodes, in order
};

class cSettingsTree {
 public:
  cSettingsTree() { Clear(); }

  // Deletes every node and clears the section references.
  void Clear();
  // Adds a node below parent (-1: at the top level) and returns its index.
  int Add(int parent, const QString &text, std::uint8_t mark = kMarkNone);
  // Records node as the head of a section.
  void SetSection(eTreeSection section, int node) { m_sections[int(section)] = node; }

  int Count() const { return int(m_nodes.size()); }
  const cTreeNode &Node(int index) const { return m_nodes[index]; }
  const QList<int> &TopLevel() const { return m_topLevel; }
  // The node that heads the section, or -1 when the last fill did not create it.
  int Section(eTreeSection section) const { return m_sections[int(section)]; }
  // The first node, in depth-first order, whose text is exactly `text`; -1 when none.
  int Find(const QString &text) const;
  // The texts of the node's children, in order.
  QStringList ChildTexts(int index) const;
  // Every node in depth-first order, each line indented by two blanks per level.
  QStringList IndentedLines() const;

 private:
  void AppendLines(int index, int depth, QStringList &lines) const;

  QList<cTreeNode> m_nodes;
  QList<int> m_topLevel;
  std::array<int, kTreeSectionCount> m_sections{};
};

// Replaces the tree's contents with the description of `parameters`: the profile layout for
// FileKind 1, the batch layout for FileKind 2, the single line "Unknown file format!" otherwise.
// Dates and times use the object's Clock, Locale and LongDateFormat.
void FillTree(const cParameters &parameters, cSettingsTree &tree);

// The fixed mask shown for a password that is not empty.
inline const QString kPasswordMask = QStringLiteral("********");

// The text of a copy buffer of 2^exponent bytes: "< 1 kB", "%d kB", "%d MB", "1 GB", "> 1 GB".
QString CopyBufferText(int exponent);

// One line of a schedule: "Active:   " or "Not active:   ", the time (bits 15..0, minutes since
// midnight) in the locale's short time format, ";   Days of week:" and two blanks and the
// abbreviated name of each day set (Monday bit 30 to Sunday bit 24).
QString ScheduleLine(std::int32_t entry, const QLocale &locale);

}  // namespace pelmar
