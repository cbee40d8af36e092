/*
 * Thin wrappers over the platform link calls that reduce each result to a single code.
 */
#include "engine/fileops/linkcopy.h"

#include "platform/dirlister.h"
#include "platform/errorcodes.h"
#include "platform/fileopcodes.h"
#include "platform/links.h"

namespace pelmar {

bool IsLinkInfo(const cFileInfo &info) { return info.exists() && (info.FileAttributes & kLinkAttribute); }

std::uint32_t CopyLink(const QString &giving, const QString &taking) {
  return CopyLinkEntry(giving, taking).code;
}

std::uint32_t CompareLinkTargets(const QString &a, const QString &b) {
  const auto targetA = ReadLinkTarget(a);
  // A failure reading `a` is returned before `b` is read.
  if (!targetA) return targetA.error().code;
  const auto targetB = ReadLinkTarget(b);
  if (!targetB) return targetB.error().code;
  // The texts are compared exactly, so any difference counts.
  return *targetA == *targetB ? 0 : fileop::kContentsDiffer;
}

}  // namespace pelmar
