// File security: owner (user and group), permission bits and POSIX access control lists. This
// is what a Windows security descriptor (owner and access list) stands for on this platform.
// Inside a run's trees no link is followed (platform/beneath.h): a link has an owner but no
// permissions or access lists of its own, so only its owner is transferred.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "platform/result.h"

namespace pelmar {

struct cSecurityDescriptor {
  std::uint32_t Uid = 0;
  std::uint32_t Gid = 0;
  std::uint32_t Mode = 0;  // permission bits with set-user-id, set-group-id and sticky (07777)
  // The access list in its text form with numeric ids; empty when the permission bits say all
  // (no named users or groups, no mask), also on file systems without access lists.
  QByteArray AccessAcl;
  // The default list that new entries of a directory inherit; empty when there is none.
  QByteArray DefaultAcl;

  bool operator==(const cSecurityDescriptor &other) const = default;
};

// Reads the security of a file or directory (links are followed); fails with the system's code.
cResult<cSecurityDescriptor> ReadSecurity(const QString &path);

// Copies the security of `source` onto `target`. With `permissions` the permission bits and both
// access lists are made equal to the source's (an extended list of the target that the source
// lacks is removed); with `owner` the user and group are set (this needs the CAP_CHOWN
// capability unless nothing changes). The owner goes first, because changing it clears the
// set-user-id bits that the permissions then restore. Returns 0 or the first error; an access
// list the target's file system cannot store gives 50 (not supported).
std::uint32_t TransferSecurity(const QString &source, const QString &target, bool permissions, bool owner);

// Compares the security of two files.
struct cSecurityComparison {
  bool Succeeded = false;  // both sides could be read
  bool Equal = false;      // same owner, group, permission bits and access lists
  std::uint32_t ErrorA = 0;  // system code of reading A, 0 when it was read
  std::uint32_t ErrorB = 0;
};
cSecurityComparison CompareSecurity(const QString &a, const QString &b);

}  // namespace pelmar
