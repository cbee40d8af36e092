// Helpers of the log tests: reading a log back as lines and writing logs of given runs.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>

#include "log/logformat.h"
#include "support/qtprinters.h"

namespace pelmar::test {

// A file line of the log alone, as the log writes it.
inline QString ShortFileLine(QStringView label, QStringView path, int abridge) {
  QString line;
  AppendShortFileLine(line, label, path, abridge);
  return line;
}

inline QString LongFileLine(QStringView label, const cLogFileText &file, int abridge) {
  QString line;
  AppendLongFileLine(line, label, file, abridge);
  return line;
}

inline QByteArray ReadBytes(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

inline void WriteBytes(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// The lines of a UTF-16LE log with a mark and CR LF after every line. Fails the test when the
// file has another form or holds a line break that is not CR LF.
inline QStringList ReadLogLines(const QString &path) {
  const QByteArray bytes = ReadBytes(path);
  EXPECT_TRUE(bytes.startsWith("\xFF\xFE")) << "no byte-order mark";
  EXPECT_EQ(bytes.size() % 2, 0);
  const QString text =
      QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
  EXPECT_FALSE(text.contains(QChar(0xFEFF))) << "a second byte-order mark";
  if (text.isEmpty()) return {};
  EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
  QStringList lines = text.split(QStringLiteral("\r\n"));
  lines.removeLast();
  for (const QString &line : lines)
    EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n')) << line.toStdString();
  return lines;
}

// The bytes of a UTF-16LE log with a mark holding `lines`.
inline QByteArray Utf16Log(const QStringList &lines) {
  QByteArray out("\xFF\xFE", 2);
  for (const QString &line : lines) {
    const QString withEnd = line + QStringLiteral("\r\n");
    out.append(reinterpret_cast<const char *>(withEnd.utf16()), withEnd.size() * 2);
  }
  return out;
}

// The lines of one run block of a log: empty line, BEGIN, two entries (the second padded with
// `filler` lines of 998 characters), END.
inline QStringList RunBlock(const QDate &day, int filler = 0) {
  QStringList lines{QString(), BeginLine(day), QStringLiteral("Profile: /home/anna/job.pel"),
                    QStringLiteral("Run of ") + day.toString(Qt::ISODate)};
  for (int i = 0; i < filler; ++i) lines << QString(998, QChar(u'a' + i % 26));
  lines << EndLine();
  return lines;
}

// The day numbers of the BEGIN lines among `lines`, in order.
inline QList<int> BeginDays(const QStringList &lines) {
  QList<int> days;
  for (const QString &line : lines)
    if (line.startsWith(QStringLiteral("--- BEGIN --- "))) days << line.mid(14, 5).toInt();
  return days;
}

}  // namespace pelmar::test
