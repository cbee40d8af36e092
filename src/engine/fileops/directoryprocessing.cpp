#include "engine/fileops/directoryprocessing.h"

#include <optional>

#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "engine/destinations/getkey.h"
#include "platform/capabilities.h"
#include "settings/parameters.h"

namespace pelmar {
namespace {

// The privileges that transferring owners needs, enabled in this order for the copy loop and
// the directory properties and restored after both.
class cPrivilegeScope {
 public:
  explicit cPrivilegeScope(cRun &run) {
    const cParameters &p = run.P;
    if (!(p.TransferOwner || (p.TransferDirProperties && p.RunTouchDest))) return;
    for (const char *name : kNames) {
      const cPrivilegeResult result = EnablePrivilege(QString::fromLatin1(name));
      if (!result.Enabled) {
        RunLog(run, u"NOPRIVILEGES", QString::fromLatin1(name), result.Code);
        return;
      }
      m_previous[m_enabled++] = result.PreviousState;
    }
  }
  ~cPrivilegeScope() {
    for (int i = m_enabled - 1; i >= 0; --i) RestorePrivilege(QString::fromLatin1(kNames[i]), m_previous[i]);
  }
  cPrivilegeScope(const cPrivilegeScope &) = delete;
  cPrivilegeScope &operator=(const cPrivilegeScope &) = delete;

 private:
  static constexpr const char *kNames[3] = {"SeTakeOwnershipPrivilege", "SeBackupPrivilege", "SeRestorePrivilege"};
  bool m_previous[3] = {false, false, false};
  int m_enabled = 0;
};

// True when a candidate copies file content forward or backward.
bool CopiesContent(const cRun &run) {
  for (const cCandidate &c : run.Candidates)
    if ((c.action() == kForward || c.action() == kBackward) && (c.Flags & kCopyContent)) return true;
  return false;
}

}  // namespace

void ProcessDirectoryDestination(cRun &run) {
  const bool work = !run.NothingToProcess;
  // The key of encrypted files comes first: a run that cannot obtain it stops before it has
  // deleted or written anything.
  if (work && !run.CancelRun && run.P.DirAes && CopiesContent(run) && GetKey(run)) {
    run.CountError();
    run.CancelRun = true;
  }
  if (work && !run.CancelRun) DeletionPass(run);
  std::optional<cPrivilegeScope> privileges;
  if (work && !run.CancelRun) {
    privileges.emplace(run);
    CopyLoop(run);
  }
  if (work && !run.CancelRun && run.P.Verify) VerifyCopies(run);
  if (!run.CancelRun) RemoveEmptyDirectories(run);
  if (!run.CancelRun) CreateAllDirectories(run);
  if (!run.CancelRun) TransferDirectoryProperties(run);
}

}  // namespace pelmar
