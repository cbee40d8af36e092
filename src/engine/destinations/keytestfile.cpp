/*
 * Implements the key dialog's test file. Decrypt expands the stored file's name and puts the typed
 * key into the run's KeyCache. It lets RetrieveFile make a plain copy, then wipes the cache at
 * once. Each copy path is remembered, and the destructor removes all of them when the dialog is
 * done with this object.
 */
#include "engine/destinations/keytestfile.h"

#include <QFileInfo>

#include "destinations/keymaterial.h"
#include "engine/destinations/retrievefile.h"
#include "engine/checks/checkfailure.h"
#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "platform/dirsep.h"
#include "settings/parameters.h"

namespace pelmar {

cRunKeyTestFile::~cRunKeyTestFile() {
  // Each remembered path is wrapped as a cRetrieved marked as a copy, because RemoveRetrievedCopy
  // deletes only copies.
  for (const QString &copy : std::as_const(m_copies)) {
    cRetrieved retrieved;
    retrieved.path = copy;
    retrieved.isCopy = true;
    RemoveRetrievedCopy(retrieved);
  }
}

QString cRunKeyTestFile::Expand(const QString &text) const { return ExpandForRun(m_run, text); }

QString cRunKeyTestFile::DestinationDirectory() const {
  const cParameters &p = m_run.P;
  return Expand(joinDrive(p.DestDrive, p.DestDirectory));
}

QString cRunKeyTestFile::Decrypt(const QString &keyText, const QString &fileName) {
  cParameters &p = m_run.P;
  const QString stored = Expand(fileName);
  const QFileInfo info(stored);
  const int keyBytes = KeyBytesForStrength(p.DirAesStrength);
  QByteArray key = KeyBytesFromText(keyText);
  // A key shorter than the strength needs is reported as DIRNOTRETRIEVED with code 1, and no
  // retrieval is tried.
  if (key.size() < keyBytes) {
    WipeBytes(key);
    RunReport(m_run, eReportKey::DIRNOTRETRIEVED, stored, {}, {}, 1u);
    return {};
  }
  p.WipeKeyCache();
  p.KeyCache = key.left(keyBytes);
  p.KeyCache.detach();  // the cache owns its bytes, so wiping it reaches them
  WipeBytes(key);
  // showErrors is true, so RetrieveFile reports its own failures as DIRNOTRETRIEVED.
  const cRetrieved retrieved = RetrieveFile(m_run, info.absolutePath(), {}, {}, info.fileName(), true);
  // The typed key is not the run's key until the dialog's OK gives it.
  p.WipeKeyCache();
  // Without compression or encryption RetrieveFile returns the stored file itself. That is not a
  // copy, so it is not remembered and never removed.
  if (!retrieved.isCopy) return retrieved.code == 0 ? retrieved.path : QString();
  // Decrypting the same file again reuses the same plain path, so the path is remembered only
  // once.
  if (!m_copies.contains(retrieved.path)) m_copies << retrieved.path;
  return retrieved.path;
}

}  // namespace pelmar
