// What the key and password fields of the run's dialogs share: the Caps Lock state and taking
// the typed secret out of a field so that the field's own text no longer holds it.
#pragma once

#include <QString>

class QLineEdit;

namespace pelmar {

// True when a keyboard's Caps Lock LED is lit (read from /sys/class/leds; false when unknown).
bool CapsLockOn();

// Replaces the field's text by as many U+00AA characters, without raising its change signals.
void OverwriteSecretField(QLineEdit *field);

// The field's text in a buffer of its own; the field is overwritten afterwards.
QString TakeSecretText(QLineEdit *field);

}  // namespace pelmar
