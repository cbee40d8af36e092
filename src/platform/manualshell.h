// The desktop services behind the Help buttons: where the manual lies and the program that
// shows it. The manual is HTML with one anchor per help keyword.
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

class cManualShell {
 public:
  virtual ~cManualShell() = default;
  // The full path of the manual's page (it may not exist).
  virtual QString ManualFile() = 0;
  // The program that opens web pages, found once and remembered; empty when none is set up.
  virtual QString Viewer() = 0;
  // Starts `viewer` on `url` without waiting; 0 on success, otherwise an error code.
  virtual std::uint32_t Open(const QString &viewer, const QString &url) = 0;
};

// The desktop's own: "xdg-open" from PATH, the manual "Pelmar6.html" in the program's "docs"
// directory (or in ../docs, or ../share/doc/pelmar6, whichever exists first).
class cDesktopManualShell final : public cManualShell {
 public:
  QString ManualFile() override;
  QString Viewer() override;
  std::uint32_t Open(const QString &viewer, const QString &url) override;

 private:
  QString m_viewer;
};

}  // namespace pelmar
