// Plays report and event sounds through the desktop's sound server: the first of "pw-play",
// "paplay" and "aplay" found on PATH gets the file as its one argument. No player, a missing
// file or a player that fails is silence, never an error.
#pragma once

#include <QString>
#include <functional>

namespace pelmar {

class cSoundPlayer {
 public:
  virtual ~cSoundPlayer() = default;
  // Starts the file; with `wait`, returns when it has ended, calling `pump` meanwhile.
  virtual void Play(const QString &file, bool wait, const std::function<void()> &pump) = 0;
};

class cDesktopSoundPlayer final : public cSoundPlayer {
 public:
  void Play(const QString &file, bool wait, const std::function<void()> &pump) override;
  // The player program found on PATH; empty when none.
  static QString Player();
};

}  // namespace pelmar
