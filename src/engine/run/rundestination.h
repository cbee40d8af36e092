// The run's destination: created once by the destination step from the profile's settings,
// held by cRun::Destination, committed or abandoned by the last destination step. The run's
// side of every transfer (progress, stop, trash, deferred flush) is cRunTransfer.
#pragma once

#include <memory>

#include "destinations/directorytree.h"

namespace pelmar {

class cRun;
class cParameters;

// The time base of the run's listings: UTC with UseUTC, otherwise the local time of the zone.
eTimeBase TimeBaseOf(const cParameters &p);

// Why the profile's kind of destination cannot be run by this build; empty when it can.
QString DestinationRefusal(const cRun &run);

// Makes the destination of the run's profile (DestType, RunDestDrive, the time base of
// UseUTC, the stored form of DirZlib and DirAes); null for a kind DestinationRefusal refuses.
// This is the one place that knows the kinds: a directory (cDirectoryTree), a Zip archive
// (cZipDestination), an FTP server (cFtpRunDestination, which logs in at its PrepareRun stage).
// A test may put its own factory into cRun::MakeDestination; it is asked first.
std::unique_ptr<cDestination> MakeRunDestination(cRun &run);

// The features of the run's destination: those of the destination once it is made, before
// that those its kind will have (DestType and the stored form of DirZlib and DirAes), so the
// checks before the destination step ask the same questions.
cDestinationFeatures RunDestinationFeatures(const cRun &run);

// The run's destination and source tree, made on first use from the run's expanded values
// (the destination step makes the destination once the drives are known).
cDestination &RunDestination(cRun &run);
cDirectoryTree &RunSource(cRun &run);

// The options of the run's copies (SafeCopy, CopyBufferAuto, CopyBufferSize).
cTransferOptions RunTransferOptions(const cRun &run);

// The tree of one side of the run.
enum class eSide { Source, Destination };
cDestination &RunSide(cRun &run, eSide side);

// The run as the context of a destination's transfers: AfterBlock reports BytesProcessed plus
// the bytes of the current file against BytesToProcess and stops on CancelRun or
// InterruptRequested; Recycle follows the setting Recycle; the flush of new copies is deferred
// to the run's PendingFlush unless the run goes both ways.
class cRunTransfer final : public cTransferContext {
 public:
  explicit cRunTransfer(cRun &run) : m_run(run) {}
  bool AfterBlock(std::int64_t bytesOfFile, bool showProgress) override;
  bool Recycle() const override;
  std::uint32_t MoveToTrash(const QString &localPath, cError *reason) override;
  cPendingFlush *DeferredFlush() override;

 private:
  cRun &m_run;
};

}  // namespace pelmar
