// The server-side lock of a stamps list. While a run uses the list, the list file on the server
// is renamed to the list name + ".lock"; the run that renamed it is the holder and renames it
// back at the end. The rename is the lock: of two clients that start together only one can
// rename the list away, so only one becomes the holder.
//
// Nothing here asks or logs; the caller asks the question about a foreign lock and writes the
// log entries with the codes returned.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace pelmar {

class cFtpSession;

enum class eFtpLockState {
  NotHolder,      // no lock taken: there is no list on the server yet, or the server could not
                  // tell whether a lock exists
  Holder,         // this run renamed the list to the lock (or took over a foreign lock)
  LockedByOther,  // another client holds the lock
};

class cFtpStampsLock {
 public:
  cFtpStampsLock(cFtpSession &session, QString remoteListPath)
      : m_session(session), m_list(std::move(remoteListPath)) {}

  const QString &ListPath() const { return m_list; }
  QString LockPath() const { return m_list + QStringLiteral(".lock"); }
  eFtpLockState State() const { return m_state; }

  // Tries to become the holder: looks for a lock; when there is none, renames the list to the
  // lock. A rename that fails because another client took the list a moment earlier gives
  // LockedByOther, never a second holder.
  eFtpLockState Acquire();
  // The user chose to go on although another client holds the lock: this run holds it now.
  void TakeOver() { m_state = eFtpLockState::Holder; }
  // The server file that holds this run's list: the lock while holding, else the list.
  QString DownloadPath() const { return m_state == eFtpLockState::Holder ? LockPath() : m_list; }

  // Uploads the list's bytes. The holder writes the lock file (which stays locked meanwhile);
  // a run that holds no lock writes the list file itself, and only while nobody holds a lock,
  // so it never leaves a lock behind. Returns 0 or the session's code (kFtpFailure also when a
  // foreign lock appeared; the text says so).
  std::uint32_t Upload(const QByteArray &bytes);
  // The holder renames the lock back to the list (deleting the lock when that fails); others
  // do nothing. Failures are ignored; afterwards this run holds nothing.
  void Release();

 private:
  cFtpSession &m_session;
  QString m_list;
  eFtpLockState m_state = eFtpLockState::NotHolder;
};

}  // namespace pelmar
