// A temporary directory for one test, removed with everything below it at the end.
#pragma once

#include <QDir>
#include <QTemporaryDir>

namespace pelmar::test {

class cTestDir {
 public:
  cTestDir() : m_dir(QDir::tempPath() + QStringLiteral("/pelmar-test-XXXXXX")) {}
  QString path() const { return m_dir.path(); }
  QString file(const QString &relative) const { return m_dir.filePath(relative); }

 private:
  QTemporaryDir m_dir;
};

}  // namespace pelmar::test
