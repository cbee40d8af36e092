// The six source lists of a profile by name, for the dialogs and the preview commands that
// edit one of them.
#pragma once

namespace pelmar {

class cParameters;
class TMyTntStringList;

enum class eSourceList { SearchDirectories, ExcludeDirectories, CompareFiles, EnforceFiles, DeleteFiles, ExcludeFiles };
constexpr int kSourceListCount = 6;

inline bool IsDirectoryList(eSourceList list) {
  return list == eSourceList::SearchDirectories || list == eSourceList::ExcludeDirectories;
}

// The profile's list of `list`.
TMyTntStringList &SourceList(cParameters &p, eSourceList list);

}  // namespace pelmar
