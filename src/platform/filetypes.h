// Registration of the program's file types with the desktop: a shared-mime-info package that
// names profiles (*.pel) and batch files (*.pbf), and a .desktop file that opens them with this
// program. Both are per user, below $XDG_DATA_HOME (default ~/.local/share).
//
// The files are rewritten only when their text differs from what is on disk, so a start with
// the option on costs nothing once registered; the desktop's caches are refreshed only after a
// change. Failures are not reported (as a failed association never stopped the program).
#pragma once

#include <QString>

namespace pelmar {

inline const QString kProfileMimeType = QStringLiteral("application/x-pelmar-profile");
inline const QString kBatchMimeType = QStringLiteral("application/x-pelmar-batch");

// The shared-mime-info XML of the two types ("Pelmar Profile", "Pelmar Batch File").
QString MimePackageText();
// The .desktop entry that opens either type with `programPath` (one argument, the file: "%f";
// the path is quoted by the desktop entry rules when it holds blanks or special characters).
QString DesktopEntryText(const QString &programPath);

struct cFileTypeRegistration {
  bool MimeChanged = false;
  bool DesktopChanged = false;
};

// Writes the two files below `dataHome` when their text differs (dataHome empty: the user's
// data directory) and, after a change, runs "update-mime-database" and
// "update-desktop-database" on their folders when they are installed.
cFileTypeRegistration RegisterFileTypes(const QString &programPath, const QString &dataHome = {});

}  // namespace pelmar
