// A manual that opens nothing and a sound player that stays silent, for window tests that build
// the desktop's run interface.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "platform/manualshell.h"
#include "ui/run/soundplayer.h"

namespace pelmar::test {

class cNoManual final : public cManualShell {
 public:
  QString ManualFile() override { return {}; }
  QString Viewer() override { return {}; }
  std::uint32_t Open(const QString &, const QString &) override { return 0; }
};

class cSilence final : public cSoundPlayer {
 public:
  void Play(const QString &, bool, const std::function<void()> &) override {}
};

}  // namespace pelmar::test
