// TMyTntStringList: the Unicode string list used for every list of paths, masks, commands and
// file lines. Each entry may carry a 32-bit integer (a delay, a schedule word, a continue
// condition); entries without one carry 0.
//
// Two modes, fixed when the list is made:
// - ordered (the default): entries keep their insertion order; duplicates are allowed.
// - sorted: entries are kept in the locale's case-insensitive order and a duplicate is ignored.
//   Two entries are duplicates only when they are identical after lower-casing. Entries that the
//   locale ranks equal but that differ after lower-casing (ignorable characters, for instance)
//   are both kept; between them the order of their lower-cased code units decides, so the order
//   is total and stable.
// The sorted mode serves the six directory and mask lists of a profile, the last used servers
// and the run's expanded copies of those six lists.
#pragma once

#include <QCollator>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace pelmar {

class TMyTntStringList {
 public:
  struct cEntry {
    QString Text;
    std::int32_t Object = 0;
    bool operator==(const cEntry &other) const = default;
  };

  // sorted: keep entries in locale order and ignore duplicates. The locale is QLocale() (the
  // program's default locale) until SetLocale changes it.
  explicit TMyTntStringList(bool sorted = false);

  bool Sorted() const { return m_sorted; }
  int Count() const { return int(m_entries.size()); }
  bool IsEmpty() const { return m_entries.isEmpty(); }

  // Entry access; the index must lie in 0 .. Count()-1.
  const QString &Strings(int index) const { return m_entries[index].Text; }
  const QString &operator[](int index) const { return m_entries[index].Text; }
  std::int32_t Objects(int index) const { return m_entries[index].Object; }
  void SetObject(int index, std::int32_t object) { m_entries[index].Object = object; }
  const QList<cEntry> &Entries() const { return m_entries; }

  // Adds an entry and returns its index. In a sorted list the entry goes to its place in the
  // order; when a duplicate exists, nothing changes (the existing entry keeps its object) and the
  // duplicate's index is returned. In an ordered list the entry is appended.
  int Add(const QString &text, std::int32_t object = 0);
  // Ordered list: inserts before index (0 .. Count()). Sorted list: same as Add.
  int Insert(int index, const QString &text, std::int32_t object = 0);
  // Adds every entry of other, with its object, through Add (so a sorted list stays sorted).
  void AddStrings(const TMyTntStringList &other);
  void AddStrings(const QStringList &texts);
  // Replaces the entry at index. In a sorted list this is Delete + Add and the new index is
  // returned (the index of the duplicate if the new text is one).
  int Put(int index, const QString &text);
  void Delete(int index);
  void Clear();

  // The index of the entry, or -1. Sorted list: the entry identical after lower-casing.
  // Ordered list: the first entry that is exactly equal.
  int IndexOf(const QString &text) const;
  bool Contains(const QString &text) const { return IndexOf(text) >= 0; }

  QStringList ToStringList() const;

  // Changes the locale of the order and sorts the entries again.
  void SetLocale(const QLocale &locale);
  QLocale Locale() const { return m_collator.locale(); }

  // Equal texts and objects in the same order (the mode and locale are not compared).
  bool operator==(const TMyTntStringList &other) const { return m_entries == other.m_entries; }

 private:
  // Order of two texts in a sorted list: negative, 0 (duplicates), positive.
  int Compare(const QString &a, const QString &aLower, const QString &b) const;
  int SortedPosition(const QString &text, const QString &lower) const;
  void Resort();

  bool m_sorted = false;
  QCollator m_collator;
  QList<cEntry> m_entries;
  QSet<QString> m_lowerKeys;  // sorted mode only: the lower-cased texts, for the duplicate test
};

}  // namespace pelmar
