/*
 * Builds and holds the display tree of the open file's settings. cSettingsTree keeps all nodes in
 * one flat list; each node has its parent index and the indices of its children. Beside that list
 * it keeps a list of top-level nodes and a table that maps each section to its node, and Clear
 * resets all three. FillTree clears the tree and has cTreeBuilder lay out a profile or a batch
 * file, and Section records each section node as it is added. Free helpers turn colours,
 * copy-buffer exponents and scheduler entries into display text.
 */
#include "settings/settingstree.h"

#include <QTime>

#include "platform/clock.h"
#include "platform/dirsep.h"
#include "settings/settingstreebuilder.h"

namespace pelmar {
namespace {

QString Colour(const QString &name, bool system, std::int32_t colour) {
  // With red in the low byte, 0x00FF8040 gives "Red = 064  Green = 128  Blue = 255", each value
  // padded to three digits.
  if (system) return name + QStringLiteral(": System color");
  // Colours are kept with red in the low byte.
  return QStringLiteral("%1: Red = %2  Green = %3  Blue = %4")
      .arg(name)
      .arg(colour & 0xFF, 3, 10, QLatin1Char('0'))
      .arg((colour >> 8) & 0xFF, 3, 10, QLatin1Char('0'))
      .arg((colour >> 16) & 0xFF, 3, 10, QLatin1Char('0'));
}

}  // namespace

// ----- the tree -----

void cSettingsTree::Clear() {
  m_nodes.clear();
  m_topLevel.clear();
  // -1 marks a section that has no node yet.
  m_sections.fill(-1);
}

int cSettingsTree::Add(int parent, const QString &text, std::uint8_t mark) {
  // A new node's index is the number of nodes before it, so indices stay stable. A parent of zero
  // or more must already exist, and a negative parent makes the node top-level.
  const int index = int(m_nodes.size());
  m_nodes.append(cTreeNode{text, mark, parent, {}});
  if (parent < 0)
    m_topLevel.append(index);
  else
    m_nodes[parent].children.append(index);
  return index;
}

int cSettingsTree::Find(const QString &text) const {
  // Nodes are appended parent first, but children of an earlier node can be added later;
  // walk the tree so "first" means depth-first order.
  QList<int> stack(m_topLevel.rbegin(), m_topLevel.rend());
  while (!stack.isEmpty()) {
    const int index = stack.takeLast();
    if (m_nodes[index].text == text) return index;
    const QList<int> &children = m_nodes[index].children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.append(*it);
  }
  // -1 when no node has the text; with duplicates, the first in depth-first order wins.
  return -1;
}

QStringList cSettingsTree::ChildTexts(int index) const {
  // Only direct children are listed, in the order they were added; index must be a valid node.
  QStringList texts;
  for (int child : m_nodes[index].children) texts.append(m_nodes[child].text);
  return texts;
}

QStringList cSettingsTree::IndentedLines() const {
  QStringList lines;
  for (int index : m_topLevel) AppendLines(index, 0, lines);
  return lines;
}

void cSettingsTree::AppendLines(int index, int depth, QStringList &lines) const {
  // Two spaces per level in pre-order, so a grandchild of a top-level node gets four spaces.
  lines.append(QString(depth * 2, QLatin1Char(' ')) + m_nodes[index].text);
  for (int child : m_nodes[index].children) AppendLines(child, depth + 1, lines);
}

void FillTree(const cParameters &parameters, cSettingsTree &tree) {
  tree.Clear();
  cTreeBuilder builder(parameters, tree);
  // Any other FileKind, including unknown, yields the single top-level warning node.
  if (parameters.FileKind == kFileProfile)
    builder.ProfileLayout();
  else if (parameters.FileKind == kFileBatch)
    builder.BatchLayout();
  else
    tree.Add(-1, QStringLiteral("Unknown file format!"));
}

QString CopyBufferText(int exponent) {
  // exponent is a power of two of bytes: 15 gives 1 << 5 = "32 kB", 25 gives "32 MB", 30 "1 GB",
  // above 30 "> 1 GB".
  if (exponent < 10) return QStringLiteral("< 1 kB");
  if (exponent < 20) return QStringLiteral("%1 kB").arg(1 << (exponent - 10));
  if (exponent < 30) return QStringLiteral("%1 MB").arg(1 << (exponent - 20));
  if (exponent == 30) return QStringLiteral("1 GB");
  return QStringLiteral("> 1 GB");
}

QString ScheduleLine(std::int32_t entry, const QLocale &locale) {
  // Low 16 bits hold minutes since midnight, and the top bit set means inactive. Bits 30 down to
  // 24 are Monday to Sunday, so 0x40000000 | 90 shows as active at 1:30 on Monday, in the locale's
  // short formats.
  const std::uint32_t word = std::uint32_t(entry);
  const int minutes = int(word & 0xFFFF);
  // A stored value beyond one day still shows as a time of day instead of an invalid time.
  const QTime time(minutes / 60 % 24, minutes % 60);
  QString line = (word & 0x80000000u) ? QStringLiteral("Not active:   ") : QStringLiteral("Active:   ");
  line += locale.toString(time, QLocale::ShortFormat) + QStringLiteral(";   Days of week:");
  for (int day = 1; day <= 7; ++day) {  // Monday is bit 30, Sunday bit 24
    if (word & (1u << (31 - day))) line += QStringLiteral("  ") + locale.dayName(day, QLocale::ShortFormat);
  }
  return line;
}

// ----- helpers of the builder -----

int cTreeBuilder::Section(int parent, eTreeSection section, const QString &text, std::uint8_t mark) {
  // The node is registered under its section so it can be found by section later.
  const int node = Add(parent, text, mark);
  t.SetSection(section, node);
  return node;
}

void cTreeBuilder::SoundLine(int parent, bool sound, bool beep, const QString &file) {
  // No line at all when sound is off; a beep takes precedence over the file name.
  if (!sound) return;
  Add(parent, QStringLiteral("Sound: ") + (beep ? QStringLiteral("Beep") : QStringLiteral("File: ") + file));
}

void cTreeBuilder::ListNode(int parent, const QString &text, const TMyTntStringList &list) {
  const int node = Add(parent, text);
  for (int i = 0; i < list.Count(); ++i) Add(node, list[i]);
}

void cTreeBuilder::CommandsNode(int parent, const QString &text, const TMyTntStringList &commands) {
  const int node = Add(parent, text);
  for (int i = 0; i < commands.Count(); ++i) {
    // A delay entry is an empty text carrying its seconds.
    if (commands[i].isEmpty()) {
      const std::int32_t seconds = commands.Objects(i);
      Add(node, QStringLiteral("- %1 second%2 delay - ").arg(seconds).arg(seconds == 1 ? "" : "s"));
    } else {
      Add(node, commands[i]);
    }
  }
}

void cTreeBuilder::LoginNode(int parent, const QString &text, const QString &user, const QString &password) {
  const int node = Add(parent, text);
  Add(node, QStringLiteral("User name: ") + user);
  // The password text itself is never shown: kPasswordMask when one is set, nothing when empty.
  Add(node, QStringLiteral("Password: ") + (password.isEmpty() ? QString() : kPasswordMask));
}

void cTreeBuilder::ScheduleNode(const QList<std::int32_t> &schedule) {
  const int node = Section(-1, eTreeSection::Scheduler, QStringLiteral("Scheduler ..."), kMarkMain);
  // The scheduler is a top-level section with one line per entry, in stored order.
  for (std::int32_t entry : schedule) Add(node, ScheduleLine(entry, p.Locale));
}

void cTreeBuilder::ShutdownLine(int parent, std::int32_t shutdown) {
  static const char *const kWords[] = {"Shut down", "Log off", "Restart"};
  // 1 gives "Shut down", 3 "Restart"; any value outside 1 to 3 adds no line.
  if (shutdown >= 1 && shutdown <= 3)
    Add(parent, QStringLiteral("Exit Windows after run: ") + QLatin1String(kWords[shutdown - 1]));
}

QString cTreeBuilder::LongDate(const QDate &date) const {
  // An empty LongDateFormat falls back to the locale's long format.
  if (p.LongDateFormat.isEmpty()) return p.Locale.toString(date, QLocale::LongFormat);
  return p.Locale.toString(date, p.LongDateFormat);
}

// ----- batch layout -----

void cTreeBuilder::BatchLayout() {
  static const char *const kConditions[] = {"Always continue", "Continue on success", "Continue on failure"};
  const cBatchParameters &b = p.BatchParameters;
  const int profiles = Section(-1, eTreeSection::Profiles, QStringLiteral("Profiles ..."), kMarkMain);
  // Each profile adds two sibling lines under Profiles: its full path, then its indented continue
  // condition.
  for (int i = 0; i < b.Profiles.Count(); ++i) {
    // Drives and Directories may be shorter than the loop's count; indices past their ends are
    // taken as empty.
    const QString drive = i < b.Profiles.Drives.Count() ? b.Profiles.Drives[i] : QString();
    const QString directory = i < b.Profiles.Directories.Count() ? b.Profiles.Directories[i] : QString();
    Add(profiles, joinDrive(drive, directory) + b.Profiles.FileNames[i]);
    // The condition is the integer attached to the file name: 0 always, 1 on success, 2 on
    // failure; any other value gives an indented blank line.
    const std::int32_t condition = b.Profiles.FileNames.Objects(i);
    Add(profiles, QStringLiteral("   ") + (condition >= 0 && condition <= 2 ? QLatin1String(kConditions[condition])
                                                                           : QLatin1String("")));
  }
  const int options = Section(-1, eTreeSection::Options, QStringLiteral("Options"), kMarkMain);
  const QString see = QStringLiteral("See individual settings in the profiles");
  const QString override = QStringLiteral("Override individual settings in the profiles");
  const int checks = Section(options, eTreeSection::Checks, QStringLiteral("Checks"), kMarkGroup);
  // Without override, Checks shows only the pointer to the profiles' own settings.
  if (b.OverrideChecks) {
    Add(checks, override);
    AddIf(b.ShowPreview, checks, QStringLiteral("Show preview"));
    Add(checks, QStringLiteral("Show summary: ") + SummaryWord(b.ShowSummary));
  } else {
    Add(checks, see);
  }
  // Called here so Problems sits between Checks and Automation under Options.
  BatchProblems(options);
  const int automation = Section(options, eTreeSection::Automation, QStringLiteral("Automation ..."), kMarkGroup);
  AddIf(b.AutoRun, automation, QStringLiteral("Run after opening"));
  AddIf(b.AutoHook, automation, QStringLiteral("Hook into Windows's shutdown"));
  AddIf(b.AutoExit, automation, QStringLiteral("Exit Pelmar after run"));
  ShutdownLine(automation, b.AutoShutdown);
  const int misc = Section(options, eTreeSection::Miscellaneous, QStringLiteral("Miscellaneous ..."), kMarkGroup);
  AddIf(b.TrayIcon, misc, QStringLiteral("Minimize to system tray"));
  // The scheduler is added at top level after Options, not under it.
  ScheduleNode(b.Schedule);
}

void cTreeBuilder::BatchProblems(int options) {
  const cBatchParameters &b = p.BatchParameters;
  const int problems = Section(options, eTreeSection::Problems, QStringLiteral("Problems"), kMarkGroup);
  if (b.OverrideProblems) {
    Add(problems, QStringLiteral("Override individual settings in the profiles"));
    // Each problem pairs its title with its message and sound flags; its node gets a Report or
    // Sound child only for the flags that are set.
    const std::pair<const char *, std::pair<bool, bool>> kProblems[] = {
        {"No differences found ...", {b.Problem1Message, b.Problem1Sound}},
        {"Not enough storage space ...", {b.Problem2Message, b.Problem2Sound}},
        {"Others ...", {b.Problem3Message, b.Problem3Sound}},
        {"Interruption on error ...", {b.Problem4Message, b.Problem4Sound}}};
    for (const auto &[text, flags] : kProblems) {
      const int node = Add(problems, QLatin1String(text));
      AddIf(flags.first, node, QStringLiteral("Report"));
      AddIf(flags.second, node, QStringLiteral("Sound"));
    }
  } else {
    Add(problems, QStringLiteral("See individual settings in the profiles"));
  }
}

// ----- profile layout: preview and log -----

void cTreeBuilder::Preview() {
  const cPreviewParameters &v = p.PreviewParameters;
  const int preview = Section(-1, eTreeSection::Preview, QStringLiteral("Preview"), kMarkMain);
  // Each of these flags always adds exactly one of its two lines.
  Add(preview, v.OpenFolders ? QStringLiteral("Open folders") : QStringLiteral("Closed folders"));
  Add(preview, v.OneLine ? QStringLiteral("One-line files") : QStringLiteral("Two-line files"));
  const int filters = Add(preview, QStringLiteral("Filters"));
  AddIf(v.FilterDoubleModifications, filters, QStringLiteral("Double modifications"));
  AddIf(v.FilterSizeDifferences, filters, QStringLiteral("Size differences"));
  AddIf(v.FilterDifferentProperties, filters, QStringLiteral("Different properties"));
  AddIf(v.FilterPathTooLong, filters, QStringLiteral("Path too long"));
  AddIf(v.FilterForward, filters, QStringLiteral("Forward"));
  AddIf(v.FilterSkip, filters, QStringLiteral("Skip"));
  AddIf(v.FilterDelete, filters, QStringLiteral("Delete"));
  AddIf(v.FilterBackward, filters, QStringLiteral("Backward"));
  const int colours = Add(preview, QStringLiteral("Colors"));
  // Each colour is passed with its System flag, which replaces the RGB values by "System color".
  Add(colours, Colour(QStringLiteral("Block 1"), v.Block1System, v.Block1Color));
  Add(colours, Colour(QStringLiteral("Block 2"), v.Block2System, v.Block2Color));
  Add(colours, Colour(QStringLiteral("Forward"), v.ForwardSystem, v.ForwardColor));
  Add(colours, Colour(QStringLiteral("Skip"), v.SkipSystem, v.SkipColor));
  Add(colours, Colour(QStringLiteral("Delete"), v.DeleteSystem, v.DeleteColor));
  Add(colours, Colour(QStringLiteral("Backward"), v.BackwardSystem, v.BackwardColor));
  AddIf(v.ForcePaths, preview, QStringLiteral("Always show paths"));
  const int font = Add(preview, QStringLiteral("Font"));
  Add(font, QStringLiteral("Name: %1").arg(v.FontName));
  Add(font, QStringLiteral("Size: %1").arg(v.FontSize));
}

void cTreeBuilder::Log() {
  // The singular is used only when LimitValue is 1: 1 gives "1 day", 3 gives "3 days"; MB reads
  // the same either way.
  static const char *const kUnits[] = {"run", "MB", "day"};
  static const char *const kUnitsPlural[] = {"runs", "MB", "days"};
  static const char *const kProcessed[] = {"Name only", "With date-time stamp", "With overwritten file"};
  const cLogParameters &l = p.LogParameters;
  const int log = Section(-1, eTreeSection::Log, QStringLiteral("Log"), kMarkMain);
  Add(log, l.Active ? QStringLiteral("Active") : QStringLiteral("Not active"));
  const int file = Add(log, QStringLiteral("File"));
  Add(file, QStringLiteral("Name: %1").arg(l.FileName));
  AddIf(l.Daily, file, QStringLiteral("Add date to name"));
  if (l.Append) {
    const int append = Add(file, QStringLiteral("Append to existing log ..."));
    // The limit line needs Append, Limit and a LimitUnit from 0 to 2; otherwise the append node
    // has no children.
    if (l.Limit && l.LimitUnit >= 0 && l.LimitUnit <= 2) {
      const char *unit = l.LimitValue == 1 ? kUnits[l.LimitUnit] : kUnitsPlural[l.LimitUnit];
      Add(append, QStringLiteral("Limit size to %1 %2").arg(l.LimitValue).arg(QLatin1String(unit)));
    }
  }
  const int details = Add(log, QStringLiteral("Details"));
  // A Processed value outside 0 to 2 adds no line.
  if (l.Processed >= 0 && l.Processed <= 2)
    Add(details, QStringLiteral("Processed file: ") + QLatin1String(kProcessed[l.Processed]));
  AddIf(l.Stamp, details, QStringLiteral("Stamp each entry"));
  AddIf(l.NoNormal, details, QStringLiteral("Do not log normal operation"));
  AddIf(l.Search, details, QStringLiteral("Log search"));
  Add(details, QStringLiteral("%1 characters for file names").arg(l.Abridge));
  LogAction(log);
}

void cTreeBuilder::LogAction(int log) {
  const cLogParameters &l = p.LogParameters;
  const int action = Add(log, QStringLiteral("Action"));
  const int noError = Add(action, QStringLiteral("If no error has occured, send log to ..."));
  AddIf(l.Viewer1, noError, QStringLiteral("Viewer"));
  AddIf(l.Email1, noError, QStringLiteral("E-mail"));
  AddIf(l.Printer1, noError, QStringLiteral("Printer"));
  const int error = Add(action, QStringLiteral("If an error has occured, send log to ..."));
  AddIf(l.Viewer2, error, QStringLiteral("Viewer"));
  AddIf(l.Email2, error, QStringLiteral("E-mail"));
  AddIf(l.Printer2, error, QStringLiteral("Printer"));
  const int viewer = Add(action, QStringLiteral("Viewer"));
  // ViewerKind 1 is Notepad, 3 WordPad and 4 the program path; any other value, 2 included, shows
  // Built-in.
  switch (l.ViewerKind) {
    case 1: Add(viewer, QStringLiteral("Notepad")); break;
    case 3: Add(viewer, QStringLiteral("WordPad")); break;
    case 4: Add(viewer, l.ViewerProgram); break;
    default: Add(viewer, QStringLiteral("Built-in")); break;
  }
  AddIf(!l.ViewerSwitches.isEmpty(), viewer, QStringLiteral("Switches: ") + l.ViewerSwitches);
  LogEmail(action);
  const int printer = Add(action, QStringLiteral("Printer"));
  Add(printer, l.PrinterName.isEmpty() ? QStringLiteral("-") : l.PrinterName);
}

void cTreeBuilder::LogEmail(int action) {
  const cLogParameters &l = p.LogParameters;
  const int email = Add(action, QStringLiteral("E-mail ..."));
  Add(email, QStringLiteral("Subject: %1").arg(l.Subject));
  // An address is listed only when its mail text is non-empty, whatever the name holds.
  const auto address = [&](const char *format, const QString &name, const QString &mail) {
    if (!mail.isEmpty()) Add(email, QString::fromLatin1(format).arg(name, mail));
  };
  address("Sender: %1 <%2>", l.SenderName, l.SenderAddress);
  address("Recipient: %1 <%2>", l.Recipient1Name, l.Recipient1Address);
  address("Recipient: %1 <%2>", l.Recipient2Name, l.Recipient2Address);
  address("Recipient: %1 <%2>", l.Recipient3Name, l.Recipient3Address);
  const int smtp = Add(email, QStringLiteral("SMTP"));
  Add(smtp, QStringLiteral("Server: %1").arg(l.SmtpServer));
  // User name and password lines appear only when SmtpLogin is set.
  if (l.SmtpLogin) {
    Add(smtp, QStringLiteral("User name: ") + l.SmtpUserName);
    Add(smtp, QStringLiteral("Password: ") + (l.SmtpPassword.isEmpty() ? QString() : kPasswordMask));
  }
  Add(smtp, QStringLiteral("Port: %1").arg(l.SmtpPort));
  AddIf(l.SmtpTls, smtp, QStringLiteral("TLS"));
  static const char *const kMethods[] = {"TLSv1", "SSLv3", "SSLv2"};
  // SmtpTlsMethod 1 to 3 gives TLSv1, SSLv3 and SSLv2, and any other value, 0 included, gives
  // SSLv23. The line is shown even when SmtpTls is off.
  Add(smtp, l.SmtpTlsMethod >= 1 && l.SmtpTlsMethod <= 3 ? QLatin1String(kMethods[l.SmtpTlsMethod - 1])
                                                          : QLatin1String("SSLv23"));
  if (!l.SmtpCertificateFile.isEmpty()) Add(smtp, QStringLiteral("Trusted certificate: ") + l.SmtpCertificateFile);
}

}  // namespace pelmar
