// File attributes in the Windows numbering of the profiles and logs (engine/run/candidate.h's
// eFileAttribute): read-only is a missing owner-write permission bit, hidden is a name that
// starts with ".", directory is a directory. The system attribute is never set and the archive
// attribute does not exist here.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/result.h"

namespace pelmar {

namespace attr {
constexpr std::uint32_t kReadOnly = 0x01;
constexpr std::uint32_t kHidden = 0x02;
constexpr std::uint32_t kSystem = 0x04;
constexpr std::uint32_t kDirectory = 0x10;
constexpr std::uint32_t kArchive = 0x20;
}  // namespace attr

// The attributes of a file or directory (links are followed outside a run's trees, never inside
// them, platform/beneath.h); fails with the system's code, 2 when it does not exist.
cResult<std::uint32_t> GetFileAttributes(const QString &path);

// Sets the attributes that can be set here: read-only set removes every write permission bit,
// read-only clear gives the owner the write permission back. Hidden, system, archive and
// directory are not changeable and are ignored. Nothing is written when the read-only state
// already matches, nor for a link inside a run's trees (a link has no permissions of its own).
cError SetFileAttributes(const QString &path, std::uint32_t attributes);

// Whether SetFileAttributes(`attributes`) would leave an entry with the permission bits `mode`
// as it is (its read-only state already matches).
bool AttributesMatchMode(std::uint32_t attributes, unsigned mode);

// The attributes of a directory entry from its name and stat mode (used by the listings too).
std::uint32_t AttributesFromMode(const QString &name, unsigned mode);

}  // namespace pelmar
