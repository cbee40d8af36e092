// What someone may do to a file while it is being copied, sent or archived: each leaves a
// version of the file that differs from the one at the open in its size or its write time.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QString>

namespace pelmar::test {

struct cSourceWriter {
  const char *name;
  void (*apply)(const QString &path);
};

inline const cSourceWriter kSourceWriters[] = {
    {"appends", [](const QString &path) {
       QFile f(path);
       ASSERT_TRUE(f.open(QIODevice::Append));
       f.write("more");
     }},
    {"truncates", [](const QString &path) { ASSERT_TRUE(QFile::resize(path, 10)); }},
    {"overwrites the start", [](const QString &path) {
       QFile f(path);
       ASSERT_TRUE(f.open(QIODevice::ReadWrite));
       f.write("X");
       f.close();
       // A write time that surely differs from the one at the open.
       ASSERT_TRUE(f.open(QIODevice::ReadWrite));
       ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
     }},
};

}  // namespace pelmar::test
