// The builder behind FillTree: small helpers for the lines of the tree, and one method per area
// of the layouts. Used only by settingstree*.cpp.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

#include "settings/parameters.h"
#include "settings/settingstree.h"

namespace pelmar {

// The summary word of ShowSummary: 0 "Always", 1 "After errors", 2 "Never"; "" otherwise.
inline QString SummaryWord(std::int32_t value) {
  static const char *const kWords[] = {"Always", "After errors", "Never"};
  return value >= 0 && value <= 2 ? QLatin1String(kWords[value]) : QLatin1String("");
}

class cTreeBuilder {
 public:
  cTreeBuilder(const cParameters &parameters, cSettingsTree &tree) : p(parameters), t(tree) {}

  void ProfileLayout();
  void BatchLayout();

 private:
  int Add(int parent, const QString &text, std::uint8_t mark = kMarkNone) { return t.Add(parent, text, mark); }
  int AddIf(bool on, int parent, const QString &text) { return on ? Add(parent, text) : -1; }
  // Adds a group node and records it as a section.
  int Section(int parent, eTreeSection section, const QString &text, std::uint8_t mark);
  void SoundLine(int parent, bool sound, bool beep, const QString &file);
  void ListNode(int parent, const QString &text, const TMyTntStringList &list);
  void CommandsNode(int parent, const QString &text, const TMyTntStringList &commands);
  void LoginNode(int parent, const QString &text, const QString &user, const QString &password);
  void ScheduleNode(const QList<std::int32_t> &schedule);
  void ShutdownLine(int parent, std::int32_t shutdown);
  QString LongDate(const QDate &date) const;
  void BatchProblems(int options);

  // Profile layout, one method per area (settingstreeprofile.cpp).
  void Source();
  void Destination();
  void General(int options);
  void Scope(int general);
  void Directories(int general);
  void AgeSize(int general);
  QString AgeLine() const;
  void Orphans(int general);
  void Sorting(int general);
  void Checks(int general);
  void Problems(int general);
  void Events(int general);
  void Automation(int general);
  void Logins(int general);
  void BeforeAfter(int general);
  void Miscellaneous(int general);
  void DestinationDirectoryPage(int options);
  void DestinationZipPage(int options);
  void DestinationFtpPage(int options);
  void Preview();
  void Log();
  void LogAction(int log);
  void LogEmail(int action);

  const cParameters &p;
  cSettingsTree &t;
};

}  // namespace pelmar
