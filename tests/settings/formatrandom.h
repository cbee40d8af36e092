// Random settings for the round-trip tests of the profile and batch formats: every setting of
// the registry gets a random value of its type, within what the file can carry (no line break
// in a text, no '\' in a directory, a command line never begins with '*').
#pragma once

#include <QString>
#include <random>

#include "settings/parameters.h"
#include "settings/settingregistry.h"

namespace pelmar::test {

class cRandomSettings {
 public:
  explicit cRandomSettings(unsigned seed) : m_rng(seed) {}

  // Randomises every profile, preview and log setting of `p`.
  void FillProfile(cParameters &p);
  // Randomises every batch setting of `p`, entries included.
  void FillBatch(cParameters &p);

  QString Text(int maxLength, bool directory = false);
  QString Secret(int maxLength);
  std::int32_t Int() { return std::int32_t(m_rng()); }
  bool Coin() { return m_rng() & 1; }
  int Below(int n) { return int(m_rng() % unsigned(n)); }

 private:
  void FillSetting(cParameters &p, const cSettingInfo &info);
  void FillList(TMyTntStringList &list, const QString &name);

  std::mt19937 m_rng;
};

// Compares every profile, preview and log setting (lists with their attached integers);
// returns the names that differ, with both values.
QStringList ProfileDifferences(const cParameters &a, const cParameters &b);
// The same for the batch settings and entries.
QStringList BatchDifferences(const cParameters &a, const cParameters &b);

}  // namespace pelmar::test
