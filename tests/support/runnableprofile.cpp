#include "support/runnableprofile.h"

#include <QDir>

#include "settings/parameters.h"

namespace pelmar::test {

void MakeRunnableProfile(cParameters &p, const QString &root) {
  QDir(root).mkpath(QStringLiteral("src"));
  QDir(root).mkpath(QStringLiteral("dest"));
  p.SrcDrive = p.RunSrcDrive = root + QStringLiteral("/src");
  p.DestDrive = p.RunDestDrive = root + QStringLiteral("/dest");
  p.DestDirectory = p.RunDestDirectory = QStringLiteral("/");
  p.DestType = kDestDirectory;
  p.SearchDirectories.Clear();
  p.SearchDirectories.Add(QStringLiteral("/*"));
  p.RunSearchDirectories = p.SearchDirectories;
  if (p.CompareFiles.Count() == 0) p.CompareFiles.Add(QStringLiteral("*.*"));
  p.RunCompareFiles = p.CompareFiles;
  // Each test keeps its own log: tests that run at the same time never share (and lock) one.
  p.LogParameters.FileName = root + QStringLiteral("/run.log");
}

}  // namespace pelmar::test
