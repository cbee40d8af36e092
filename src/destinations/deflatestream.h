// cDeflateStream: the zlib deflate stream of one stored file and the piece its output goes to,
// borrowed from a spare the calling thread keeps for its next file.
//
// zlib's deflateInit allocates about 270 KB for a stream and clears a quarter of it. The
// allocator gave that memory back to the system after every small file, so each file paid for
// faulting it in again: for a first backup of 20,000 small files that cost more than the
// compression itself. A stream that is reset keeps its memory. Each thread that writes stored
// files (the copy loop's, each copy worker's) keeps one spare stream until it ends.
#pragma once

#include <zlib.h>

#include <QString>
#include <memory>

namespace pelmar {

struct cDeflateState;

class cDeflateStream {
 public:
  // The size of the output piece.
  static constexpr int kPiece = 65536;

  cDeflateStream();
  // Hands a stream still borrowed back to the calling thread's spare.
  ~cDeflateStream();
  cDeflateStream(const cDeflateStream &) = delete;
  cDeflateStream &operator=(const cDeflateStream &) = delete;

  // Starts a new stream at zlib `level`, with the output piece as its whole output room.
  // False when zlib cannot set it up; Message() says why.
  bool Start(int level);
  // The stream and the piece; only between Start and Release.
  z_stream &Stream();
  char *Piece();
  // Hands the stream back to the calling thread's spare (once the file's stream is complete;
  // a stream in any state may be handed back, the next Start resets it).
  void Release();
  // zlib's message about the last failure, or a general one.
  QString Message() const;

 private:
  std::unique_ptr<cDeflateState> m_state;
  QString m_startFailure;
};

}  // namespace pelmar
