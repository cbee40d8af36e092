#include "ui/run/insertdlgrules.h"

#include <QFileInfo>

#include "engine/reports/showreport.h"

namespace pelmar {

QString cInsertDlgRules::Caption(const QString &profileFileName) {
  return QStringLiteral("Next Disk - ") + QFileInfo(profileFileName).fileName() + QStringLiteral(" - ") +
         kApplicationCaption;
}

bool cInsertDiskWatch::Reading(std::int64_t freeSpace) {
  switch (m_phase) {
    case ePhase::WaitingForRemoval:
      // The reading that finds the drive empty only switches watches; the next one counts.
      if (freeSpace < 0) m_phase = ePhase::WaitingForDisk;
      return false;
    case ePhase::WaitingForDisk:
      if (freeSpace < 0) return false;
      m_phase = ePhase::Closed;
      return true;
    case ePhase::Closed:
      return false;
  }
  return false;
}

}  // namespace pelmar
