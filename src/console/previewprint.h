// The console's forms of a preview: one JSON object for scripts and plain lines for people.
// Both list every candidate of the run in the preview's order (filters and closed folders of
// the window do not hide anything here).
//
// JSON shape, version 1 (docs/preview-json.md keeps the full description):
//   { "version": 1, "profile": PATH,
//     "source":      { "drive": TEXT, "freeSpace": N|null, "spaceLeft": N|null, "spaceText": TEXT },
//     "destination": { ... the same ..., and for a Zip archive "archive": PATH },
//     "counts": { "forward": N, "skip": N, "delete": N, "backward": N },
//     "bytesToProcess": N, "transferText": TEXT,
//     "actions": [ { "category": "Forward"|"Skip"|"Delete"|"Backward", "copyContent": BOOL,
//                    "marks": [ "DoubleModification"|"SizeDifference"|"PropertiesDiffer"|"PathTooLong" ... ],
//                    "source": SIDE, "destination": SIDE } ... ] }
//   SIDE: { "path": TEXT, "exists": BOOL, and when it exists "size": N, "modified": ISO-8601 TEXT }
//   With rotating generations also "generation": { "name": "Grandson", "now": PATH|null }: the
//   destination paths are where the files are now, in the generation the run will rotate into
//   "Grandson" ("now": its present directory or archive; null when the run starts a new one).
#pragma once

#include <QJsonObject>
#include <QString>

namespace pelmar {

class cPreviewModel;

inline constexpr int kPreviewJsonVersion = 1;

// Where the generation the run writes is now (rotating generations only).
struct cGenerationNote {
  bool Rotates = false;
  QString Now;  // empty: the run starts a new generation
};

QJsonObject PreviewJson(const cPreviewModel &model, const QString &profilePath, const cGenerationNote &generation = {});
QString PreviewText(const cPreviewModel &model, const QString &profilePath, const cGenerationNote &generation = {});

}  // namespace pelmar
