// The current batch file format: the rows of a ".pbf" file after its format line. A batch
// file chains profiles, each entry with its drive, directory, profile file name and the
// condition for going on.
#pragma once

#include <QString>
#include <QStringList>

namespace pelmar {

struct cBatchParameters;
class cLineReader;

inline const QString kBatchFormatLine = QStringLiteral("Pelmar 6 Batch File");

// Reads the rows that follow the format line into `b`, which holds the batch defaults. Each
// entry adds its drive, directory (a '\' read becomes the native separator) and file name,
// the condition attached to the file name. Without the 6.2 block ShowSummary stays as it is
// and OptionsPage keeps its previous value. AutoShutdown above 3 reads as 3.
void ReadBatchRows(cLineReader &reader, cBatchParameters &b);

// Every line of the batch file `b`, the format line first. The number of entries written is
// the number of file names.
QStringList BatchLines(const cBatchParameters &b);

}  // namespace pelmar
