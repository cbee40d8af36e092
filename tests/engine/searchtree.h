// A source and a destination tree in a temporary directory, a settings object pointing at
// them, and a run with the scripted user interface: the frame of the search and snapshot
// tests.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <ostream>

#include "destinations/directorytree.h"
#include "engine/run/run.h"
#include "platform/clock.h"
#include "platform/errorcodes.h"
#include "platform/environment.h"
#include "settings/parameters.h"
#include "support/scriptedrunui.h"
#include "support/tempdir.h"

namespace pelmar::test {

class cSearchTree {
 public:
  cSearchTree() {
    QDir().mkpath(Src());
    QDir().mkpath(Dest());
    P.RunSrcDrive = Src();
    P.RunDestDrive = Dest();
    P.EffectiveDestDir = QStringLiteral("/Backup/");
    P.ShortenPaths = 1;
    P.RunTouchSrc = false;
    P.RunTouchDest = true;
    P.RunCompareFiles.Add(QStringLiteral("*.*"));
    P.UseUTC = true;
  }

  QString Src() const { return Dir.path() + QStringLiteral("/src"); }
  QString Dest() const { return Dir.path() + QStringLiteral("/dst"); }

  // Writes a file below `root` with `content` and the write time `age` seconds before kNow.
  static void Write(const QString &root, const QString &rel, const QByteArray &content = "x", int age = 3600) {
    const QString path = root + rel;
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
    ASSERT_TRUE(f.flush());  // before the stamp, so closing writes nothing more
    ASSERT_TRUE(f.setFileTime(kNow.addSecs(-age), QFileDevice::FileModificationTime));
  }
  void WriteSrc(const QString &rel, const QByteArray &content = "x", int age = 3600) { Write(Src(), rel, content, age); }
  void WriteDest(const QString &rel, const QByteArray &content = "x", int age = 3600) { Write(Dest(), rel, content, age); }

  // Every candidate as "source folder + name: action letter" (F, S, D, B), sorted, one per line.
  std::string Found() const {
    QStringList out;
    for (const cCandidate &c : Run.Candidates) {
      QString action;
      switch (c.action()) {
        case kForward: action = QStringLiteral("F"); break;
        case kSkip: action = QStringLiteral("S"); break;
        case kDelete: action = QStringLiteral("D"); break;
        case kBackward: action = QStringLiteral("B"); break;
      }
      out << P.SrcFolders[c.FolderIndex] + c.fileName() + QStringLiteral(": ") + action;
    }
    out.sort();
    return out.join(u'\n').toStdString();
  }

  static inline const QDateTime kNow = QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);

  cTestDir Dir;
  cParameters P;
  cScriptedRunUi Ui;
  cFixedClock Clock{kNow};
  cFixedEnvironment Env;
  cRun Run{P, Ui, Clock, Env};
};

// A local tree whose directory `failing` (relative, with its trailing separator) cannot be
// listed: access denied.
class cFailingLister : public cDirectoryTree {
 public:
  cFailingLister(const QString &drive, QString failing) : cDirectoryTree(drive, eTimeBase::Utc), m_failing(std::move(failing)) {}
  std::uint32_t List(const cRelPath &directory, cDirListing &out) override {
    if (directory.Text() != m_failing) return cDirectoryTree::List(directory, out);
    out.Clear();
    return win::kAccessDenied;
  }

 private:
  QString m_failing;
};

}  // namespace pelmar::test
