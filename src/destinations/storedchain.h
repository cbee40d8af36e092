// The stream chains of stored files in a compressed and/or encrypted directory destination, for
// the copy routine (destinations/copyfile.h):
//
//   compress / encrypt   before the loop          reads from                 writes to          2^k
//   1 / 0                header written           source                     deflate > file      20
//   2 / 0                10 header bytes read     inflate < file             file                17
//   0 / 1                -                        source                     AES > file          14
//   0 / 2                -                        AES < file                 file                17
//   1 / 1                header written (plain)   source                     deflate > AES > file 20
//   2 / 2                10 header bytes read     inflate < AES < file       file                17
//
// The deflate stage hands 65,536-byte pieces on; the inflate stage reads 65,536 bytes at a time.
// A compressed file's header holds the size the request carries; with WriteSizeHeader, Finish
// rewrites it with the number of bytes actually read when they differ.
//
// Failures: 12201 compression, 12202 expansion (a corrupt, truncated or over-long zlib stream,
// data after its end, or a plain size other than the header's), 12203 any other stream failure
// ("Invalid key size"). The chain keeps the failure's text until ReportFailure hands it to the
// error context given to the factory, with whether the data was encrypted (the key hint of
// 12202): a chain may run on a copy worker, the context belongs to the run's thread.
#pragma once

#include <memory>

#include "destinations/copychain.h"
#include "destinations/transfer.h"
#include "platform/result.h"

namespace pelmar {

struct cErrorContext;

// The zlib level for the profile's compression rate (DirZlibCompression): 1 gives level 1, 2
// zlib's default level, anything else level 9.
int ZlibLevelForRate(int rate);

// The chain of `request` (any combination but 0/0, and no mode above 2), or null.
// `errors` may be null.
std::unique_ptr<cCopyChain> MakeStoredFileChain(const cChainRequest &request, int zlibLevel, cErrorContext *errors);

// A factory for the copy routine; `errors` must outlive it.
cCopyChainFactory StoredFileChainFactory(int zlibLevel, cErrorContext *errors);

// The plain content of the stored file at `path` as a stream, through the chain that `chains`
// gives for `request` (its reading modes; the key as the request carries it). Fails with the
// file's code, 50 when no chain fits, or the chain's failure to begin (a cut header: 12202).
cResult<std::unique_ptr<cReadStream>> OpenStoredForReading(const QString &path, const cChainRequest &request,
                                                          const cCopyChainFactory &chains);

}  // namespace pelmar
