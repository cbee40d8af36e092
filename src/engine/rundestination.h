// The run's destination: created once by the destination step from the profile's settings,
// held by cRun::Destination, committed or abandoned by the last destination step. The run's
// side of every transfer (progress, stop, trash, deferred flush) is cRunTransfer.
#pragma once

#include <memory>

#include "destinations/destination.h"

namespace pelmar {

class cRun;

// Makes the destination of the run's profile (DestType, RunDestDrive, the time base of
// UseUTC). Returns null, with `refusal` set to the message, for a kind this build cannot run.
// A test may put its own factory into cRun::MakeDestination; it is asked first.
std::unique_ptr<cDestination> MakeRunDestination(cRun &run, QString &refusal);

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
