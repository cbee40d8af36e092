// The archive file as libzip sees it when the new version is to be built in another directory
// than the archive's own (the temporary directory setting of a Zip destination): reads come
// from the archive, writes go to a unique temporary file in the work directory, and the commit
// flushes that file and puts it in place of the archive (renamed when both lie on one file
// system, else copied beside the archive, flushed and renamed over it). A rollback removes the
// temporary file. The archive is never touched before the new version is complete.
#pragma once

#include <QString>
#include <functional>

struct zip_source;
struct zip_error;

namespace pelmar {

// A libzip source for the archive at `archivePath` whose new versions are built in `workDir`.
// Returns null (with `error` set) when it cannot be made. The source belongs to the caller
// until it is handed to zip_open_from_source. `removeArchive` (may be null or empty; it must
// outlive the source) removes the archive file when libzip asks for that (no entries left)
// instead of a plain delete; it returns true when the file is gone.
zip_source *CreateZipWorkSource(const QString &archivePath, const QString &workDir, zip_error *error,
                                const std::function<bool(const QString &)> *removeArchive = nullptr);

}  // namespace pelmar
