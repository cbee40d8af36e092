/*
 * Implements both modes of the string list. An ordered list appends and searches linearly. A
 * sorted list keeps m_entries in collator order and mirrors their lower-cased texts in m_lowerKeys
 * for the duplicate test. Add, Delete and Clear keep the set and the entries in step. Put and
 * Resort change the list only through Delete and Add.
 */
#include "settings/stringlist.h"

#include <algorithm>

namespace pelmar {

TMyTntStringList::TMyTntStringList(bool sorted) : m_sorted(sorted), m_collator(QLocale()) {
  // Case-insensitive collation, so case alone never decides the order.
  m_collator.setCaseSensitivity(Qt::CaseInsensitive);
}

// Lower-cased equality is tested first, so "Abc" and "aBC" compare as 0 without the collator; only
// texts that differ after lower-casing reach it.
int TMyTntStringList::Compare(const QString &a, const QString &aLower, const QString &b) const {
  const QString bLower = b.toLower();
  if (aLower == bLower) return 0;
  const int byLocale = m_collator.compare(a, b);
  if (byLocale != 0) return byLocale;
  // Ranked equal by the locale but different: both are kept, in code-unit order.
  return aLower < bLower ? -1 : 1;
}

// Binary search for the first entry not ordered before `text`, which is where Add inserts it; this
// relies on m_entries already being in Compare order.
int TMyTntStringList::SortedPosition(const QString &text, const QString &lower) const {
  const auto it = std::lower_bound(m_entries.cbegin(), m_entries.cend(), text,
                                   [&](const cEntry &entry, const QString &value) {
                                     // entry < value  <=>  Compare(value, entry) > 0
                                     return Compare(value, lower, entry.Text) > 0;
                                   });
  return int(it - m_entries.cbegin());
}

int TMyTntStringList::Add(const QString &text, std::int32_t object) {
  if (!m_sorted) {
    m_entries.append({text, object});
    return Count() - 1;
  }
  const QString lower = text.toLower();
  // A duplicate leaves the list unchanged; IndexOf returns the existing entry, whose case may
  // differ from `text`.
  if (m_lowerKeys.contains(lower)) return IndexOf(text);
  const int position = SortedPosition(text, lower);
  m_entries.insert(position, {text, object});
  m_lowerKeys.insert(lower);
  return position;
}

int TMyTntStringList::Insert(int index, const QString &text, std::int32_t object) {
  if (m_sorted) return Add(text, object);
  // Out-of-range indices are clamped, so -1 inserts at the front and any index past the end
  // appends.
  index = std::clamp(index, 0, Count());
  m_entries.insert(index, {text, object});
  return index;
}

void TMyTntStringList::AddStrings(const TMyTntStringList &other) {
  for (const cEntry &entry : other.m_entries) Add(entry.Text, entry.Object);
}

void TMyTntStringList::AddStrings(const QStringList &texts) {
  for (const QString &text : texts) Add(text);
}

int TMyTntStringList::Put(int index, const QString &text) {
  if (!m_sorted) {
    m_entries[index].Text = text;
    return index;
  }
  // The object is saved before Delete so that the replacement keeps it. If the new text duplicates
  // another entry, the old entry and its object are gone and the other entry stays as it was.
  const std::int32_t object = m_entries[index].Object;
  Delete(index);
  return Add(text, object);
}

void TMyTntStringList::Delete(int index) {
  if (m_sorted) m_lowerKeys.remove(m_entries[index].Text.toLower());
  m_entries.removeAt(index);
}

void TMyTntStringList::Clear() {
  m_entries.clear();
  m_lowerKeys.clear();
}

int TMyTntStringList::IndexOf(const QString &text) const {
  if (!m_sorted) {
    for (int i = 0; i < Count(); ++i)
      if (m_entries[i].Text == text) return i;
    return -1;
  }
  const QString lower = text.toLower();
  if (!m_lowerKeys.contains(lower)) return -1;
  const int position = SortedPosition(text, lower);
  // The search normally lands on the match; comparing the lower-cased text guards against a
  // position the collator put elsewhere.
  if (position < Count() && m_entries[position].Text.toLower() == lower) return position;
  // The order is not guaranteed transitive for every locale; fall back to a scan.
  for (int i = 0; i < Count(); ++i)
    if (m_entries[i].Text.toLower() == lower) return i;
  return -1;
}

QStringList TMyTntStringList::ToStringList() const {
  QStringList texts;
  texts.reserve(Count());
  for (const cEntry &entry : m_entries) texts.append(entry.Text);
  return texts;
}

void TMyTntStringList::SetLocale(const QLocale &locale) {
  m_collator.setLocale(locale);
  m_collator.setCaseSensitivity(Qt::CaseInsensitive);
  Resort();
}

void TMyTntStringList::Resort() {
  if (!m_sorted) return;
  // The entries are moved out first, so that Add rebuilds m_entries and m_lowerKeys from empty
  // under the new collator.
  const QList<cEntry> entries = std::move(m_entries);
  m_entries.clear();
  m_lowerKeys.clear();
  for (const cEntry &entry : entries) Add(entry.Text, entry.Object);
}

}  // namespace pelmar
