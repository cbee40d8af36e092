// The console's forms of a preview: one JSON object for scripts and plain lines for people.
// Both list every candidate of the run in the preview's order (filters and closed folders of
// the window do not hide anything here).
//
// JSON shape, version 1 (docs/preview-json.md keeps the full description):
//   { "version": 1, "profile": PATH,
//     "source":      { "drive": TEXT, "freeSpace": N|null, "spaceLeft": N|null, "spaceText": TEXT },
//     "destination": { ... the same ... },
//     "counts": { "forward": N, "skip": N, "delete": N, "backward": N },
//     "bytesToProcess": N, "transferText": TEXT,
//     "actions": [ { "category": "Forward"|"Skip"|"Delete"|"Backward", "copyContent": BOOL,
//                    "marks": [ "DoubleModification"|"SizeDifference"|"PropertiesDiffer"|"PathTooLong" ... ],
//                    "source": SIDE, "destination": SIDE } ... ] }
//   SIDE: { "path": TEXT, "exists": BOOL, and when it exists "size": N, "modified": ISO-8601 TEXT }
#pragma once

#include <QJsonObject>
#include <QString>

namespace pelmar {

class cPreviewModel;

inline constexpr int kPreviewJsonVersion = 1;

QJsonObject PreviewJson(const cPreviewModel &model, const QString &profilePath);
QString PreviewText(const cPreviewModel &model, const QString &profilePath);

}  // namespace pelmar
