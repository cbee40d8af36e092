/*
 * Holds the 47 start-up tips as a table and answers the tip window's questions about each one by
 * its 1-based number: its text, its help topic, whether "Take me there" is enabled and what it
 * does, and stepping with wrap-around. Topic and action depend on a cTipContext, because most
 * options pages exist only for a profile, some have a different page for a batch file, and
 * shortcut tips need a named file. TipHtml turns the rows' small markup (bold, italic, <li>,
 * <center>, line breaks) into Qt rich text and escapes everything else.
 */
#include "ui/topconfig/tips.h"

#include <QStringList>

#include "settings/parameters.h"

namespace pelmar {
namespace {

// One row per tip, at index tip number minus one; Topic feeds TipTopic, Kind and Command feed
// TipActionFor, the two page numbers are read only for OptionsPage rows, and Text is read by
// TipText for every tip but the last, whose text is built there.
struct cTipRow {
  const char *Topic;  // nullptr: none
  eTipAction Kind;
  const char *Command;
  int ProfilePage;  // options page while a profile is open
  int BatchPage;    // page while a batch file is open; -1 nothing
  const char *Text;
};

// A profile's options page that a batch file does not have (the tip's topic needs a profile).
constexpr int kSame = -1;

// The texts are short: the window shows a few lines. Lines are separated by "\n".
const cTipRow kTips[kTipCount] = {
    {"Introduction", eTipAction::OpenManual, nullptr, -1, -1,
     "The manual explains every window of Pelmar step by step. Press <b>F1</b> in any window to read "
     "the part of the manual that belongs to it."},
    {nullptr, eTipAction::Nothing, nullptr, -1, -1,
     "Does bold text look blurred or too thin on your screen? Pelmar uses the fonts and the font "
     "smoothing of your desktop. Try another <i>hinting</i> or <i>antialiasing</i> setting in your "
     "desktop's font settings."},
    {"QuickStart", eTipAction::OpenWizardsMenu, nullptr, -1, -1,
     "New to Pelmar? The <b>Wizards</b> menu leads you through a backup or a synchronization in a few "
     "steps and saves a profile that you can run again at any time."},
    {"List", eTipAction::Command, "PreviewItm", -1, -1,
     "Before Pelmar copies or deletes anything, the <b>preview</b> lists every planned action. You can "
     "change an action there, or leave a file out, before you start."},
    {"Scope", eTipAction::OptionsPage, nullptr, 0, kSame,
     "A profile works in one of three directions:\n<li><b>Backup</b> changes only the destination\n"
     "<li><b>Restore</b> changes only the source\n<li><b>Synchronization</b> changes both sides"},
    {"Express", eTipAction::Command, "ExpressItm", -1, -1,
     "The <b>Express Setup</b> sets up a whole profile in one window: tick the folders to save, choose "
     "where the copies go, and you are ready to go."},
    {"Learn", eTipAction::OpenLearnFile, nullptr, -1, -1,
     "Want to try Pelmar without risk? Open the learning profile <i>Learn.pel</i> from the program's "
     "folder: it works on sample files only."},
    {"Examples", eTipAction::Nothing, nullptr, -1, -1,
     "The manual holds worked examples: a daily backup to a USB drive, keeping a laptop and a desktop "
     "in step, and a weekly archive on an FTP server."},
    {"CD", eTipAction::Command, "WizardCDItm", -1, -1,
     "You can back up to a writable disc, too: the <b>CD, DVD und Blu-Ray</b> wizard prepares a "
     "profile for a mounted disc."},
    {"ContextMenu", eTipAction::ViewWithMenu, nullptr, -1, -1,
     "Many lists and trees of Pelmar have a pop-up menu. <b>Right-click</b> an entry to see what you "
     "can do with it."},
    {"AgeSize", eTipAction::OptionsPage, nullptr, 2, -1,
     "With the <b>age filters</b> a profile takes only the files changed in the last days, or leaves "
     "out files older than a date you choose."},
    {"Destination", eTipAction::Command, "DestinationItm", -1, -1,
     "The destination can change by itself: put a variable such as <i>%WEEKDAY%</i> into its path and "
     "every day of the week gets its own copy."},
    {"Log", eTipAction::Command, "LogItm", -1, -1,
     "Every run writes a <b>log</b>. You decide how much it records, whether it is shown after the run "
     "and whether it is sent to you by e-mail."},
    {nullptr, eTipAction::Command, "ViewItm", -1, -1,
     "<b>View</b> opens a window with all settings of the open file. Keep it open beside the main "
     "window while you compare two profiles."},
    {"Programm", eTipAction::Command, "ProgramItm", -1, -1,
     "Pelmar can open the file you used last when it starts. Switch this on in the <b>Program "
     "Options</b>."},
    {"MainWindow", eTipAction::Command, "ProgramItm", -1, -1,
     "The <b>information panel</b> at the top of the main window shows the open file, its direction and "
     "its last successful run. The Program Options switch it on or off."},
    {"MainWindow", eTipAction::Command, "ProgramItm", -1, -1,
     "The large area of the main window can show typical tasks, the settings tree, a message, a "
     "picture, your Top 12 or even a biorhythm. Choose in the <b>Program Options</b>."},
    {"Top12", eTipAction::Command, "TopItm", -1, -1,
     "Put the profiles you use most into the <b>Top 12</b>: then <b>F2</b> to <b>F12</b> (and "
     "<b>Ctrl+F1</b> for the first) run them with one key, and <b>Shift</b> with the key only opens them."},
    {"Problems", eTipAction::OptionsPage, nullptr, 6, 1,
     "Pelmar asks when something goes wrong. For unattended runs you can have such <b>reports</b> "
     "answered automatically and only logged."},
    {"Checks", eTipAction::OptionsPage, nullptr, 5, 0,
     "Sure about what a profile does? Then switch off the <b>preview</b>, and the run starts copying "
     "at once."},
    {"Checks", eTipAction::OptionsPage, nullptr, 5, 0,
     "The <b>summary</b> after a run can be switched off, so that a run ends without a question."},
    {"Checks", eTipAction::OptionsPage, nullptr, 5, kSame,
     "Files of the same time but a different size are suspicious. The <b>size check</b> lets Pelmar "
     "treat them as changed."},
    {"Checks", eTipAction::OptionsPage, nullptr, 5, kSame,
     "A file changed on both sides since the last synchronization is a <b>double modification</b>. "
     "Pelmar asks which copy wins, or follows the rule you set."},
    {"Misc", eTipAction::OptionsPage, nullptr, 11, kSame,
     "With <b>safe copying</b> Pelmar writes a copy under a temporary name first and renames it only "
     "when it is complete, so a broken run never leaves a half file behind."},
    {"Misc", eTipAction::OptionsPage, nullptr, 11, kSame,
     "A larger <b>copy buffer</b> can speed up copies between fast disks; a smaller one keeps the "
     "system responsive during long runs."},
    {"Checks", eTipAction::OptionsPage, nullptr, 5, kSame,
     "<b>Verifying</b> reads every copied file back and compares it with the original. It takes longer "
     "but shows a failing disk at once."},
    {"Directories", eTipAction::OptionsPage, nullptr, 1, kSame,
     "Should empty folders be copied, or removed when the source no longer has them? The <b>directory "
     "options</b> decide."},
    {"Orphans", eTipAction::OptionsPage, nullptr, 3, kSame,
     "An <b>orphan</b> is a file found on one side only. A profile can copy it, delete it or leave it "
     "alone."},
    {"Snapshot", eTipAction::OptionsPage, nullptr, 3, kSame,
     "A synchronization keeps a <b>snapshot</b> of its last run. With it Pelmar tells a new file from "
     "one you deleted on the other side."},
    {"Automate", eTipAction::OptionsPage, nullptr, 8, 2,
     "A profile can run by itself: when it is opened, when a program ends, when a drive appears or "
     "when files change. See the <b>automation</b> options."},
    {"Scheduler", eTipAction::Command, "SchedulerItm", -1, -1,
     "The <b>scheduler</b> runs a profile at the times you give: daily, on certain weekdays, or once."},
    {"Misc", eTipAction::OptionsPage, nullptr, 11, 3,
     "A profile can keep Pelmar in the <b>system tray</b> while it waits for its next run."},
    {"Shortcut", eTipAction::Command, "ShortcutItm", -1, -1,
     "A <b>desktop shortcut</b> starts Pelmar with a profile in one click. It can also go into your "
     "start-up programs."},
    {"Mute", eTipAction::Command, "ShortcutItm", -1, -1,
     "In <b>mute mode</b> Pelmar stays invisible: only an icon in the system tray shows that it is "
     "running. Create a shortcut with the mute switch to use it."},
    {"Events", eTipAction::OptionsPage, nullptr, 7, kSame,
     "Pelmar can play a sound or show a message when a run has ended, with or without errors. See the "
     "<b>events</b> options."},
    {"BeforeAfter", eTipAction::OptionsPage, nullptr, 10, kSame,
     "Programs can run <b>before and after</b> a run: stop a database before the backup and start it "
     "again afterwards."},
    {"Profile", eTipAction::Command, "NewItm", -1, -1,
     "A <b>batch file</b> runs several profiles one after the other, each with a condition for going "
     "on. Create one with <b>New</b>."},
    {"Variables", eTipAction::LogWithVariables, nullptr, -1, -1,
     "Paths and names may hold <b>variables</b> between percent signs, such as <i>%DATE%</i>. "
     "Right-click a field to insert one."},
    {"Compression", eTipAction::OptionsPage, nullptr, 16, kSame,
     "Each file in the destination can be stored <b>compressed</b>, so the backup takes less space."},
    {"Encryption", eTipAction::OptionsPage, nullptr, 16, kSame,
     "Each file in the destination can be stored <b>encrypted</b> with AES. Keep the key safe: without "
     "it the copies cannot be read."},
    {"Zip", eTipAction::OptionsPage, nullptr, 32, kSame,
     "The destination can be a <b>Zip archive</b>, optionally encrypted and split across several "
     "removable disks."},
    {"FTP", eTipAction::OptionsPage, nullptr, 48, kSame,
     "The destination can be an <b>FTP server</b>. Pelmar remembers the time stamps the server does not "
     "keep."},
    {"Programm", eTipAction::Command, "ProgramItm", -1, -1,
     "The preview has a pop-up menu of its own: <b>right-click</b> a file to open it, compare the two "
     "copies, or show its folder."},
    {"Hardcopy", eTipAction::Nothing, nullptr, -1, -1,
     "The preview can be <b>printed</b>, for a record of what a run is about to do."},
    {"Logins", eTipAction::OptionsPage, nullptr, 9, kSame,
     "Network shares that need a <b>login</b> can be mounted by the profile before the run starts."},
    {"CommandLine", eTipAction::Command, "ShortcutItm", -1, -1,
     "Pelmar understands <b>command line</b> switches such as <i>/backup</i>, <i>/notip</i> and "
     "<i>/mute</i>. The shortcut window builds the command line for you."},
    {"FAQ", eTipAction::Nothing, nullptr, -1, -1, nullptr},
};

// Tips whose topic depends on the open file: "BatchOptions" with a batch file, none without.
bool TopicFollowsFileKind(int tip) { return tip == 19 || tip == 20 || tip == 21 || tip == 32; }

// Exact, case-sensitive match against each listed name; an empty topic matches none, so it falls
// through every IsOneOf test.
bool IsOneOf(const QString &topic, std::initializer_list<const char *> list) {
  for (const char *item : list)
    if (topic == QLatin1String(item)) return true;
  return false;
}

QString HtmlEscape(const QString &text) { return text.toHtmlEscaped(); }

// Escapes a line but keeps the bold and italic tags.
QString InlineHtml(QString line) {
  // The four tags are swapped for characters that toHtmlEscaped leaves unchanged, then swapped
  // back, so "a < <b>b</b>" becomes "a &lt; <b>b</b>"; any other tag, even "<u>", is escaped and
  // shows as text.
  static const char *const kTags[] = {"<b>", "</b>", "<i>", "</i>"};
  static const QChar kMarks[] = {QChar(0xE000), QChar(0xE001), QChar(0xE002), QChar(0xE003)};
  for (int i = 0; i < 4; ++i) line.replace(QLatin1String(kTags[i]), QString(kMarks[i]));
  // Escaping happens only while the tags are hidden; escaping first would turn them into
  // "&lt;b&gt;".
  line = HtmlEscape(line);
  for (int i = 0; i < 4; ++i) line.replace(kMarks[i], QLatin1String(kTags[i]));
  return line;
}

}  // namespace

// Tips 1 to 46 step to the next one; 47 and any number outside 1..47 give 1.
int NextTip(int index) { return index >= 1 && index < kTipCount ? index + 1 : 1; }

// Tips 2 to 47 step back by one; 1 and any number outside 1..47 give 47, so stepping back from the
// first tip wraps to the closing tip.
int PreviousTip(int index) { return index > 1 && index <= kTipCount ? index - 1 : kTipCount; }

QString TipText(int tip) {
  if (tip < 1 || tip > kTipCount) return {};
  // The last tip has no table text: its message is built here and counts the other 46 tips, and
  // its "\r\n" breaks become separate lines in TipHtml, the empty ones blank paragraphs.
  if (tip == kTipCount)
    return QStringLiteral("If you have read and heeded all %1 tips, you may consider yourself a...\r\n\r\n"
                          "<center><b>Pelmar Expert</b>\r\n\r\n... from now on!\r\n\r\n\r\n"
                          "Maybe our Frequently Asked Questions (FAQ) can still teach you something new.")
        .arg(kTipCount - 1);
  // Tip numbers are 1-based, the table 0-based.
  return QString::fromUtf8(kTips[tip - 1].Text);
}

QString TipTopic(int tip, const cTipContext &context) {
  if (tip < 1 || tip > kTipCount) return {};
  // Tips 19, 20, 21 and 32 take their topic from the file kind: "BatchOptions" with a batch file,
  // none with a file of unknown kind, and the row's own topic with a profile.
  if (TopicFollowsFileKind(tip)) {
    if (context.FileKind == kFileBatch) return QStringLiteral("BatchOptions");
    if (context.FileKind != kFileProfile) return {};
  }
  // Rows with a null Topic, such as tips 2 and 14, give an empty topic.
  const char *topic = kTips[tip - 1].Topic;
  return topic ? QString::fromLatin1(topic) : QString();
}

bool TakeMeThereEnabled(int tip, const cTipContext &context) {
  if (tip < 1 || tip > kTipCount) return false;
  // A tip that leads nowhere on this system has nothing to take the user to.
  if (kTips[tip - 1].Kind == eTipAction::Nothing && !kTips[tip - 1].Topic) return false;
  // The topic, not the row, decides the rest, so tips 19 to 21 and 32 are judged as "BatchOptions"
  // while a batch file is open.
  const QString topic = TipTopic(tip, context);
  // Topics that never lead anywhere; tip 8 "Examples" ends here although it has a topic, and so
  // does the last tip, "FAQ".
  if (IsOneOf(topic, {"Examples", "Interruption", "Hardcopy", "FAQ"})) return false;
  // Topics of a profile's pages and commands are enabled only while a profile is open; example:
  // tip 22 "Checks" with a batch file is disabled, while tip 20 has become "BatchOptions" and is
  // enabled by the next test.
  if (IsOneOf(topic, {"Express", "Source", "Destination", "GeneralOptions", "Scope", "Directories", "AgeSize",
                      "Orphans", "Sorting", "Checks", "Problems", "Events", "Automation", "Logins", "BeforeAfter",
                      "Misc", "DirectoryOptions", "ZipOptions1", "ZipOptions2", "FTPOptions", "Preview", "Log",
                      "List", "Variables", "Compression", "Encryption", "Zip", "FTP", "Snapshot"}))
    return context.FileKind == kFileProfile;
  if (IsOneOf(topic, {"BatchProfiles", "BatchOptions"})) return context.FileKind == kFileBatch;
  // The three shortcut tips are enabled only when the open file has a name.
  if (IsOneOf(topic, {"Shortcut", "Mute", "CommandLine"})) return !context.Untitled;
  // Any other topic enables the button, including an empty one (tip 14) and names not in the
  // lists, such as "Programm", "Top12" or "Automate".
  return true;
}

cTipAction TipActionFor(int tip, const cTipContext &context) {
  if (tip < 1 || tip > kTipCount) return {};
  const cTipRow &row = kTips[tip - 1];
  // Every kind but OptionsPage is taken from the row as it is; a row without Command gives an
  // empty command.
  if (row.Kind != eTipAction::OptionsPage) return {row.Kind, row.Command ? QString::fromLatin1(row.Command) : QString(), -1};
  int page = -1;
  // The page follows the file kind; example: tip 19 gives page 6 with a profile and page 1 with a
  // batch file, while tip 22 has kSame (-1) for a batch file.
  if (context.FileKind == kFileProfile) page = row.ProfilePage;
  else if (context.FileKind == kFileBatch) page = row.BatchPage;
  // A negative page, or a file that is neither profile nor batch, gives the default action Nothing
  // with page -1.
  if (page < 0) return {};
  return {eTipAction::OptionsPage, {}, page};
}

QString TipHtml(const QString &text) {
  QString normal = text;
  // Both "\r\n" and a lone "\r" become "\n", in this order so that "\r\n" does not turn into two
  // line breaks.
  normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  normal.replace(u'\r', u'\n');
  QString html;
  bool inList = false;
  // Each line becomes a paragraph or a list item; example: "Intro\n<li>A\n<li>B" gives a paragraph
  // "Intro", then an opening <ul>, items A and B, and the closing </ul> added after the loop.
  for (QString line : normal.split(u'\n')) {
    // The markers are found anywhere in the line and then removed, so "<li>" in mid-line still
    // makes the whole line a bullet, and "<center>" centres only its own line.
    const bool bullet = line.contains(QStringLiteral("<li>"));
    const bool centred = line.contains(QStringLiteral("<center>"));
    for (const char *tag : {"<li>", "</li>", "<center>", "</center>"}) line.remove(QLatin1String(tag));
    // A list opens at the first bullet after plain lines and closes at the first plain line after
    // bullets, so consecutive bullets share one <ul>.
    if (bullet != inList) {
      html += bullet ? QStringLiteral("<ul style=\"margin-top:0; margin-bottom:0\">") : QStringLiteral("</ul>");
      inList = bullet;
    }
    // An empty or blank line still takes a line's height through a non-breaking space, which keeps
    // the blank lines of the closing tip visible.
    const QString body = line.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : InlineHtml(line);
    if (bullet) html += QStringLiteral("<li>") + body + QStringLiteral("</li>");
    else html += QStringLiteral("<p style=\"margin:0\"") + (centred ? QStringLiteral(" align=\"center\"") : QString()) +
                 u'>' + body + QStringLiteral("</p>");
  }
  // Closes a list still open when the text ends with bullets, as tip 5 does.
  if (inList) html += QStringLiteral("</ul>");
  return html;
}

}  // namespace pelmar
