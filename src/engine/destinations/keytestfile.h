// The key dialog's test file for a run: decrypting a stored file with a key the person typed
// but has not confirmed yet. The typed key goes into the run's KeyCache only for the retrieval
// and is wiped from it afterwards, so the run itself uses a key only once the dialog's OK gave
// it. The plain copies live in the instance's private temporary directory and are removed when
// this object goes (the dialog closed) or when the same file is decrypted again.
#pragma once

#include <QStringList>

#include "engine/run/runui.h"

namespace pelmar {

class cRun;

class cRunKeyTestFile final : public cKeyTestFile {
 public:
  explicit cRunKeyTestFile(cRun &run) : m_run(run) {}
  ~cRunKeyTestFile() override;
  cRunKeyTestFile(const cRunKeyTestFile &) = delete;
  cRunKeyTestFile &operator=(const cRunKeyTestFile &) = delete;

  QString Expand(const QString &text) const override;
  QString DestinationDirectory() const override;
  // The key bytes by the rule of the profile's key text, cut to DirAesStrength's length; a key
  // of too few bytes is refused like a failed retrieval (code 1). Logs nothing of the key.
  QString Decrypt(const QString &keyText, const QString &fileName) override;

  // The plain copies that exist now (for tests).
  QStringList Copies() const { return m_copies; }

 private:
  cRun &m_run;
  QStringList m_copies;
};

}  // namespace pelmar
