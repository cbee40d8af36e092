#include "engine/run/candidate.h"

namespace pelmar {

namespace {

// The position of the extension's dot in `name`, or -1 when the name has no extension.
qsizetype ExtensionDot(QStringView name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 || dot == name.size() - 1 ? -1 : dot;
}

}  // namespace

QString cCandidate::Name() const {
  const QString name = fileName();
  const qsizetype dot = ExtensionDot(name);
  return dot < 0 ? name : name.left(dot);
}

QString cCandidate::Extension() const {
  const QString name = fileName();
  const qsizetype dot = ExtensionDot(name);
  return dot < 0 ? QStringLiteral(".") : name.mid(dot);
}

void cCandidate::AppendFullName(QString &out) const {
  const qsizetype start = out.size();
  m_fileName.AppendTo(out);
  if (ExtensionDot(QStringView(out).sliced(start)) < 0) out.append(u'.');
}

}  // namespace pelmar
