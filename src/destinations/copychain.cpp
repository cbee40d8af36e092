/*
 * Supplies the plain copy chain: no header, blocks passed unchanged between the two handles, and
 * IsPlain lets the copy routine move them inside the kernel.
 */
#include "destinations/copychain.h"

namespace pelmar {

namespace {

class cPlainChain final : public cCopyChain {
 public:
  int DefaultBufferExponent() const override { return 15; }
  bool IsPlain() const override { return true; }
  // Nothing precedes or follows the data, so Begin and Finish succeed without touching either
  // file.
  std::uint32_t Begin(cFileHandle &, cFileHandle &) override { return 0; }
  cResult<std::int64_t> Read(cFileHandle &source, char *buffer, std::int64_t length) override {
    return source.Read(buffer, length);
  }
  cResult<std::int64_t> Write(cFileHandle &target, const char *buffer, std::int64_t length) override {
    return target.WriteAll(buffer, length);
  }
  std::uint32_t Finish(cFileHandle &, std::int64_t) override { return 0; }
};

}  // namespace

std::unique_ptr<cCopyChain> MakePlainChain() { return std::make_unique<cPlainChain>(); }

}  // namespace pelmar
