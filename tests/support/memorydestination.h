// A destination held in memory, for running whole runs against a second implementation of
// cDestination. Its files live in a store that outlives the run (so several runs see one
// destination); a run works on its own copy of the store, which Commit makes the store's and
// Abandon drops, as a destination that NeedsCommit does. It sets stamps and holds empty
// directories; it keeps attributes but no permissions or owners, and no links.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "destinations/destination.h"

namespace pelmar::test {

struct cMemoryFile {
  QByteArray Content;
  std::uint64_t WriteTime = 0;   // UTC file time
  std::uint64_t AccessTime = 0;  // UTC file time
  std::uint32_t Attributes = 0;
};

// The destination's content: files and directories by their relative paths ("/a/b.txt",
// "/a/"); the root "/" always exists.
struct cMemoryStore {
  std::map<QString, cMemoryFile> Files;
  std::set<QString> Directories{QStringLiteral("/")};
  int Commits = 0;
  int Abandons = 0;
  // What FreeSpace answers, in turn, the last one repeating; none: -1 (it cannot tell).
  std::vector<std::int64_t> FreeSpaceAnswers;
  // The destination stands for one on a local drive (OnLocalDrive), so the drive checks apply.
  bool OnLocalDrive = false;
  // The destination carries out the run itself (ProcessesRun), as an archive does; its
  // ProcessRun changes nothing.
  bool ProcessesRun = false;
  // The stages of the run in the order the run called them ("PrepareRun", "BeforeSearch",
  // "OpenForSearch", "WakeUp", "ProcessRun", "AfterRun", "Commit", "Abandon").
  QStringList Stages;
  // Every file as "rel=content", sorted (the form the run tests compare trees in).
  QStringList Tree() const;
};

class cMemoryDestination final : public cDestination {
 public:
  cMemoryDestination(std::shared_ptr<cMemoryStore> store, eTimeBase timeBase);

  const cDestinationFeatures &Features() const override { return m_features; }
  QString Display(const cRelPath &rel) const override { return QStringLiteral("memory:") + rel.Text(); }
  std::uint32_t List(const cRelPath &directory, cDirListing &out) override;
  bool HasDirectory(const cRelPath &directory) override;
  std::uint32_t Put(const QString &localSource, const cRelPath &target, std::int64_t expectedSize,
                    const cTransferOptions &options, cTransferContext &context, cTransferResult &result) override;
  std::uint32_t Retrieve(const cRelPath &source, const QString &localTarget, const cTransferOptions &options,
                         cTransferContext &context, cTransferResult &result) override;
  cResult<std::unique_ptr<cReadStream>> OpenForReading(const cRelPath &file) override;
  std::uint32_t Remove(const cRelPath &file, std::uint32_t attributes, bool overwriteReadOnly,
                       cTransferContext &context) override;
  std::uint32_t Rename(const cRelPath &from, const cRelPath &to) override;
  std::uint32_t MakeDirectory(const cRelPath &directory) override;
  std::uint32_t RemoveEmptyDirectory(const cRelPath &directory, bool overwriteReadOnly) override;
  cResult<cFileStamps> ReadStamps(const cRelPath &rel) override;
  std::uint32_t SetStamps(const cRelPath &rel, const cFileStamps &stamps) override;
  std::uint32_t SetAttributes(const cRelPath &rel, std::uint32_t attributes) override;
  std::uint32_t TransferProperties(const cRelPath &, const QString &, bool, bool, bool) override { return 0; }
  std::int64_t FreeSpace() override;
  void PrepareRun() override { m_store->Stages << QStringLiteral("PrepareRun"); }
  void BeforeSearch() override { m_store->Stages << QStringLiteral("BeforeSearch"); }
  bool OpenForSearch() override {
    m_store->Stages << QStringLiteral("OpenForSearch");
    return true;
  }
  void WakeUp() override { m_store->Stages << QStringLiteral("WakeUp"); }
  void ProcessRun() override { m_store->Stages << QStringLiteral("ProcessRun"); }
  void AfterRun() override { m_store->Stages << QStringLiteral("AfterRun"); }
  std::uint32_t Commit(cTransferContext &context) override;
  void Abandon() override;

 private:
  std::uint32_t MissingParent(const cRelPath &rel) const;

  std::shared_ptr<cMemoryStore> m_store;
  cMemoryStore m_work;  // the run's copy
  eTimeBase m_timeBase;
  cDestinationFeatures m_features;
};

}  // namespace pelmar::test
