/*
 * Lends each stream a zlib deflate state and a 64 KiB output piece, taken from the calling
 * thread's one spare when it holds one. Start reuses a state already set up at the same level by
 * resetting it, which keeps zlib's memory. Release gives the state back as that spare.
 */
#include "destinations/deflatestream.h"

#include <cstring>

namespace pelmar {

struct cDeflateState {
  z_stream stream{};
  int level = 0;
  bool initialised = false;
  std::unique_ptr<char[]> piece{new char[std::size_t(cDeflateStream::kPiece)]};  // not zeroed: written before read
  ~cDeflateState() {
    if (initialised) deflateEnd(&stream);
  }
};

namespace {

// The calling thread's spare; freed when the thread ends.
thread_local std::unique_ptr<cDeflateState> t_spare;

}  // namespace

cDeflateStream::cDeflateStream() = default;

cDeflateStream::~cDeflateStream() { Release(); }

bool cDeflateStream::Start(int level) {
  if (!m_state) {
    m_state = std::move(t_spare);
    if (!m_state) m_state = std::make_unique<cDeflateState>();
  }
  cDeflateState &s = *m_state;
  // A different level or a failed reset ends the old stream and sets it up afresh from a zeroed
  // z_stream, so zalloc, zfree and opaque are null and zlib uses its own allocator.
  bool ready = s.initialised && s.level == level && deflateReset(&s.stream) == Z_OK;
  if (!ready) {
    if (s.initialised) deflateEnd(&s.stream);
    s.initialised = false;
    std::memset(&s.stream, 0, sizeof s.stream);
    if (deflateInit(&s.stream, level) != Z_OK) {
      m_startFailure = s.stream.msg ? QString::fromUtf8(s.stream.msg) : QString();
      return false;
    }
    s.initialised = true;
    s.level = level;
  }
  // Each start offers the whole piece as output room.
  s.stream.next_out = reinterpret_cast<Bytef *>(s.piece.get());
  s.stream.avail_out = uInt(kPiece);
  return true;
}

z_stream &cDeflateStream::Stream() { return m_state->stream; }

char *cDeflateStream::Piece() { return m_state->piece.get(); }

void cDeflateStream::Release() {
  if (!m_state) return;
  // When the thread already has a spare, this state is freed instead, and its destructor ends the
  // stream.
  if (!t_spare) t_spare = std::move(m_state);
  m_state.reset();
}

QString cDeflateStream::Message() const {
  const char *msg = m_state && m_state->stream.msg ? m_state->stream.msg : nullptr;
  if (msg) return QString::fromUtf8(msg);
  return m_startFailure.isEmpty() ? QStringLiteral("zlib error") : m_startFailure;
}

}  // namespace pelmar
