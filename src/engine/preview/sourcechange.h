// "Expand source" and "Reduce source" of the preview: each command adds entries to one of the
// profile's source lists, or removes them, and gives the affected candidates a category. The
// table of commands (list, question, category) lives in sourcechange.cpp.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "settings/sourcelists.h"

namespace pelmar {

class cParameters;
class cPreviewModel;
class TMyTntStringList;

struct cSourceChange {
  bool Expand = true;  // false: reduce
  eSourceList List = eSourceList::SearchDirectories;
  // "with subdirectories" for the directory lists, "as type" for the file lists.
  bool Wide = false;
};

enum class eSourceAnswer { Yes, No, All };

struct cSourceChangeOutcome {
  int Changed = 0;    // entries actually added or removed
  QString CountText;  // "1 directory added.", "%d files removed.", ...
  QString ListTitle;  // "Current list of directories to be searched:", ...
};


// The entries `change` makes of the pairs `candidates`: each pair's relative source directory
// (with "*" for subdirectories), its name and extension, or "*" and its lower-cased extension;
// each once, in pair order.
QStringList SourceEntries(const cPreviewModel &model, const cSourceChange &change, const std::vector<int> &candidates);

// The question asked for one changed entry.
QString SourceQuestion(const cSourceChange &change, const QString &entry);

// Carries out one command: adds (or removes) the entries, counts those actually added (or
// removed); when any changed, sets the profile's Modified flag and asks `ask` for each
// (`several`: more than one changed, so All is offered; All answers Yes for the rest). Yes
// gives the table's category to every candidate the entry matches.
cSourceChangeOutcome ApplySourceChange(cPreviewModel &model, const cSourceChange &change,
                                       const std::vector<int> &candidates,
                                       const std::function<eSourceAnswer(const QString &question, bool several)> &ask);

}  // namespace pelmar
