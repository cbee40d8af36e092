// The search's reading of stored sizes in a compressed directory destination: each stored
// file's header gives the plain size that the comparison works on.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

namespace pelmar {

class cRun;

// The uncompressed size of the stored file at `path`, or -1 after reporting why it has none:
// DIRNOZLIBMARKER when the file does not begin with "ZL", DIRZLIBFAILED with the file error's
// code when it cannot be read. Either is logged first, counts one error, and an answer of No
// (or Cancel) stops the run (CancelRun).
std::int64_t StoredSizeForSearch(cRun &run, const QString &path);

// StoredSizeForSearch bound to `run`, for cSearchServices::StoredSize.
std::function<std::int64_t(const QString &)> StoredSizeService(cRun &run);

}  // namespace pelmar
