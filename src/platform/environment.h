// The process environment, behind an interface so tests can set variables without touching
// the real environment of the test process.
#pragma once

#include <QMap>
#include <QString>

namespace pelmar {

class cEnvironment {
 public:
  virtual ~cEnvironment() = default;
  // The value of the variable, or an empty string when it is not set.
  virtual QString Get(const QString &name) const = 0;
};

class cProcessEnvironment final : public cEnvironment {
 public:
  QString Get(const QString &name) const override { return qEnvironmentVariable(name.toLocal8Bit().constData()); }
};

class cFixedEnvironment final : public cEnvironment {
 public:
  explicit cFixedEnvironment(QMap<QString, QString> values = {}) : m_values(std::move(values)) {}
  QString Get(const QString &name) const override { return m_values.value(name); }
  void Set(const QString &name, const QString &value) { m_values[name] = value; }

 private:
  QMap<QString, QString> m_values;
};

}  // namespace pelmar
