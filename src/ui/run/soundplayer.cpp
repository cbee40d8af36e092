/*
 * Play runs the first player found on PATH on the file, detached or, with wait, in a child process
 * that it polls while calling pump; with no player or no such file it returns at once.
 */
#include "ui/run/soundplayer.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace pelmar {

QString cDesktopSoundPlayer::Player() {
  for (const char *name : {"pw-play", "paplay", "aplay"}) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty()) return path;
  }
  return {};
}

void cDesktopSoundPlayer::Play(const QString &file, bool wait, const std::function<void()> &pump) {
  const QString player = Player();
  if (player.isEmpty() || !QFileInfo(file).isFile()) return;
  if (!wait) {
    QProcess::startDetached(player, {file});
    return;
  }
  QProcess process;
  process.start(player, {file});
  if (!process.waitForStarted(2000)) return;
  // Polls in 50 ms slices so pump runs between them until the player exits.
  while (process.state() != QProcess::NotRunning && !process.waitForFinished(50))
    if (pump) pump();
}

}  // namespace pelmar
