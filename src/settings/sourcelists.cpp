/*
 * Maps each eSourceList value to the matching list field of the profile, returning a reference so
 * that callers edit the profile's own list.
 */
#include "settings/sourcelists.h"

#include "settings/parameters.h"

namespace pelmar {

TMyTntStringList &SourceList(cParameters &p, eSourceList list) {
  switch (list) {
    case eSourceList::SearchDirectories: return p.SearchDirectories;
    case eSourceList::ExcludeDirectories: return p.ExcludeDirectories;
    case eSourceList::CompareFiles: return p.CompareFiles;
    case eSourceList::EnforceFiles: return p.EnforceFiles;
    case eSourceList::DeleteFiles: return p.DeleteFiles;
    case eSourceList::ExcludeFiles: return p.ExcludeFiles;
  }
  // Reached only for a value outside the enumerators; the search directories are returned then.
  return p.SearchDirectories;
}

}  // namespace pelmar
