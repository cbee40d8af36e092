/*
 * Takes, uses and gives back the server lock through Size, Rename, Delete and StoreBytes calls on
 * the shared session. The state set by Acquire decides which file Upload writes and whether
 * Release does anything.
 */
#include "destinations/ftpstampslock.h"

#include "destinations/ftpsession.h"
#include "platform/errorcodes.h"

namespace pelmar {

eFtpLockState cFtpStampsLock::Acquire() {
  std::int64_t size = 0;
  std::uint32_t code = m_session.Size(LockPath(), size);
  if (code == 0) return m_state = eFtpLockState::LockedByOther;
  if (code != win::kFileNotFound) return m_state = eFtpLockState::NotHolder;
  if (m_session.Rename(m_list, LockPath()) == 0) return m_state = eFtpLockState::Holder;
  // The rename failed: either there is no list yet, or another client renamed it first.
  code = m_session.Size(LockPath(), size);
  if (code == 0) return m_state = eFtpLockState::LockedByOther;
  return m_state = eFtpLockState::NotHolder;
}

std::uint32_t cFtpStampsLock::Upload(const QByteArray &bytes) {
  if (m_state == eFtpLockState::Holder) return m_session.StoreBytes(bytes, LockPath());
  std::int64_t size = 0;
  // A lock that appeared after Acquire is caught here too, so the list file is not written while
  // another client holds the lock.
  if (m_state == eFtpLockState::LockedByOther || m_session.Size(LockPath(), size) == 0) {
    m_session.NoteFailure(QStringLiteral("Another computer holds the lock ") + LockPath());
    return kFtpFailure;
  }
  return m_session.StoreBytes(bytes, m_list);
}

void cFtpStampsLock::Release() {
  if (m_state != eFtpLockState::Holder) return;
  if (m_session.Rename(LockPath(), m_list) != 0) m_session.Delete(LockPath());
  m_state = eFtpLockState::NotHolder;
}

}  // namespace pelmar
