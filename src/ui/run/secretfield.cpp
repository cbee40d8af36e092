/*
 * CapsLockOn reads Caps Lock LED brightness from sysfs; TakeSecretText copies a field's text into
 * its own buffer, then OverwriteSecretField fills the field with as many U+00AA characters.
 */
#include "ui/run/secretfield.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSignalBlocker>

namespace pelmar {

bool CapsLockOn() {
  const QDir leds(QStringLiteral("/sys/class/leds"));
  const QStringList names = leds.entryList({QStringLiteral("*capslock*")}, QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString &name : names) {
    QFile brightness(leds.filePath(name) + QStringLiteral("/brightness"));
    if (!brightness.open(QIODevice::ReadOnly)) continue;
    // Any matching LED above zero answers true; unreadable files are skipped, and no such LED
    // gives false.
    if (brightness.readAll().trimmed().toInt() > 0) return true;
  }
  return false;
}

void OverwriteSecretField(QLineEdit *field) {
  if (!field) return;
  const QSignalBlocker quiet(field);
  field->setText(QString(field->text().size(), QChar(0x00AA)));
}

QString TakeSecretText(QLineEdit *field) {
  const QString shown = field->text();
  QString secret(shown.constData(), shown.size());  // a buffer of its own, apart from the field's
  OverwriteSecretField(field);
  return secret;
}

}  // namespace pelmar
