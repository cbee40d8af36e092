// Readable output of Qt values in failed expectations.
#pragma once

#include <QDebug>
#include <QString>
#include <QVariant>
#include <ostream>

// Prints a QVariant as the text QDebug gives it, type name included, since gtest cannot print one
// by itself.
inline void PrintTo(const QVariant &value, std::ostream *out) {
  QString text;
  QDebug(&text) << value;
  *out << text.toStdString();
}

// Quotes the text, so an empty string or trailing spaces stay visible.
inline void PrintTo(const QString &value, std::ostream *out) { *out << '"' << value.toStdString() << '"'; }

// Joins with '|' inside brackets, so a whole list reads as one line.
inline void PrintTo(const QStringList &value, std::ostream *out) {
  *out << '[' << value.join(QStringLiteral("|")).toStdString() << ']';
}
