// The rules of the run-event windows (TRunEventWnd), apart from their widgets: the caption,
// where a window goes, whether its place is remembered, and which window an event closes first.
#pragma once

#include <QRect>
#include <QString>

#include "engine/run/runui.h"

namespace pelmar {

struct cWindowPos;

class cRunEventRules {
 public:
  // The smallest size a remembered record may give a window (a record of zeros or a cut one
  // still gives a readable window).
  static constexpr int kMinWidth = 200;
  static constexpr int kMinHeight = 80;

  // "<profile file name without folder> - Quindrel Pelmar 6".
  static QString Caption(const QString &profileFileName);

  // The window's place: a centred window takes the remembered size, centred in `screen`; another
  // window takes the remembered position and size. Sizes below the minimum are raised to it.
  static QRect Place(bool centered, const cWindowPos &remembered, const QRect &screen);

  // Only a window that is not centred remembers its place when it is hidden.
  static bool RemembersPlace(bool centered) { return !centered; }

  // The run-finished window closes the run-started window before it is shown.
  static bool ClosesStartedWindow(eRunEvent event) { return event == eRunEvent::Finished; }

  // The record a hidden window leaves: its position and size.
  static void Remember(const QRect &geometry, cWindowPos &remembered);
};

}  // namespace pelmar
