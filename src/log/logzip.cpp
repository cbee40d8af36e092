/*
 * Builds a one-entry Zip archive with libzip. The archive is opened truncated, the source file is
 * attached as a file source, the entry is set to deflate level 9, and zip_close writes everything
 * at once. Each failing step discards the handle and goes through ZipFailure, so a failed call
 * leaves no archive behind.
 */
#include "log/logzip.h"

#include <QFile>
#include <zip.h>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

// Removes the partly written archive before reporting, so each failure path leaves no file at
// `archive`; the error carries the archive path and the library's text.
cError ZipFailure(const QString &archive, const QString &text) {
  QFile::remove(archive);
  return cError::failed(win::kGenFailure, archive, text);
}

}  // namespace

cError ZipOneFile(const QString &source, const QString &entryName, const QString &archive) {
  QFile::remove(archive);
  int openError = 0;
  zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, openError);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return ZipFailure(archive, text);
  }
  zip_source_t *data = zip_source_file(zip, QFile::encodeName(source).constData(), 0, 0);  // length 0: to the end of the file
  if (!data) {
    const QString text = QString::fromUtf8(zip_strerror(zip));
    zip_discard(zip);
    return ZipFailure(archive, text);
  }
  const zip_int64_t index = zip_file_add(zip, entryName.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    // zip_file_add failed, so the source is still owned here and must be freed; after a successful
    // add the archive owns it.
    zip_source_free(data);
    const QString text = QString::fromUtf8(zip_strerror(zip));
    zip_discard(zip);
    return ZipFailure(archive, text);
  }
  if (zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0) {
    const QString text = QString::fromUtf8(zip_strerror(zip));
    zip_discard(zip);
    return ZipFailure(archive, text);
  }
  // The source file is read only here, when the archive is written.
  if (zip_close(zip) != 0) {
    const QString text = QString::fromUtf8(zip_strerror(zip));
    zip_discard(zip);
    return ZipFailure(archive, text);
  }
  return {};
}

}  // namespace pelmar
