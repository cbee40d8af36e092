// The manual: every help keyword that a report or a window passes to ShowManual resolves to an
// anchor of a page, through the index page that ShowManual opens (or is an anchor of the index).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "engine/reports/reporttable.h"
#include "ui/shell/helpkeywords.h"

namespace pelmar {
namespace {

QString ReadDoc(const QString &name) {
  QFile file(QDir(QStringLiteral(PELMAR_DOCS)).filePath(name));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

QStringList AllHelpKeywords() {
  QSet<QString> keywords;
  for (const cReportRow &row : ReportTable()) {
    if (row.Help == nullptr) continue;
    keywords.insert(*row.Help ? QString::fromUtf8(row.Help) : QString::fromUtf8(row.Name));
  }
  for (const QString &keyword : WindowHelpKeywords()) keywords.insert(keyword);
  QStringList sorted(keywords.begin(), keywords.end());
  sorted.sort();
  return sorted;
}

TEST(Manual, EveryHelpKeywordResolves) {
  const QString index = ReadDoc(QStringLiteral("Pelmar6.html"));
  ASSERT_FALSE(index.isEmpty()) << "docs/Pelmar6.html is missing";
  QStringList missing;
  for (const QString &keyword : AllHelpKeywords()) {
    // The index holds a link with the keyword as its id, pointing at the page and its anchor.
    const QRegularExpression link(QStringLiteral("<a id=\"%1\" href=\"([a-z0-9-]+\\.html)#%1\"")
                                      .arg(QRegularExpression::escape(keyword)));
    const QRegularExpressionMatch match = link.match(index);
    if (!match.hasMatch() && index.contains(QStringLiteral("id=\"%1\"").arg(keyword))) continue;  // on the index
    if (!match.hasMatch()) {
      missing << keyword + QStringLiteral(" (index)");
      continue;
    }
    const QString page = ReadDoc(match.captured(1));
    if (!page.contains(QStringLiteral("id=\"%1\"").arg(keyword))) missing << keyword + QStringLiteral(" (") + match.captured(1) + QStringLiteral(")");
  }
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

TEST(Manual, EveryPageLinkedFromTheIndexExists) {
  const QString index = ReadDoc(QStringLiteral("Pelmar6.html"));
  const QRegularExpression href(QStringLiteral("href=\"([a-z0-9-]+\\.html)"));
  QSet<QString> pages;
  for (const QRegularExpressionMatch &m : href.globalMatch(index)) pages.insert(m.captured(1));
  EXPECT_GE(pages.size(), 5);
  for (const QString &page : pages) EXPECT_FALSE(ReadDoc(page).isEmpty()) << page.toStdString();
}

}  // namespace
}  // namespace pelmar
