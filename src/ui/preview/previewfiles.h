// The files behind the preview's Open, Show directories and Compare commands: a side's file as
// a local path (a plain copy for a destination that stores files compressed or encrypted, an
// archive or a server), and the programs started for them, always with argument lists.
//
// Plain copies go into one temporary directory of this preview, made with mode 0700 inside the
// instance's temporary directory, and are removed with it when the object goes (the preview
// closes). Names that came from an archive or a server are only ever arguments, never parsed.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

#include "engine/preview/previewtexts.h"
#include "engine/run/candidate.h"

namespace pelmar {

class cRun;
class cProcessStarter;

class cPreviewFiles {
 public:
  cPreviewFiles(cRun &run, cProcessStarter &starter);
  ~cPreviewFiles();

  // The local path of the side's file: the file itself where the side keeps it plain, else a
  // plain copy retrieved into the temporary directory. Empty on failure, with the code.
  QString LocalFile(const cCandidate &c, ePreviewSide side, std::uint32_t &code);
  // The temporary directory of the copies (made on first use; empty until then).
  QString TempDir() const;
  // True when the side's files are plain files on a local path.
  bool PlainSide(ePreviewSide side) const;

  // Opens a file with the program the desktop associates with it; when that fails and the
  // program option OpenA is set, starts OpenA with OpenB's arguments. Returns the failure's
  // text, empty on success.
  QString Open(const QString &path);
  // Starts ShowA with ShowB's arguments for one or two directories (a directory that does not
  // exist gives its nearest existing parent). Failures stay silent, as the command says.
  void ShowDirectories(const QString &first, const QString &second);
  // The destination directory alone, by its own call with ShowC's arguments ("%2" stands for it).
  void ShowDestinationDirectory(const QString &directory);
  // Starts CompareA with CompareB's arguments; the failure's text, empty on success.
  QString CompareExternally(const QString &first, const QString &second);
  // Compares the contents of two sides' files byte by byte, reading through the sides (a
  // stored destination file is read plain). 0 equal, 2000/2001 different, else the code.
  std::uint32_t CompareInternally(const cCandidate &a, ePreviewSide sideA, const cCandidate &b, ePreviewSide sideB);

 private:
  cRun &m_run;
  cProcessStarter &m_starter;
  std::unique_ptr<QTemporaryDir> m_temp;
  int m_copies = 0;
};

}  // namespace pelmar
