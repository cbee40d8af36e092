#include "settings/messagetext.h"

#include <QSet>
#include <algorithm>
#include <cctype>
#include <vector>

#include "settings/textcodec.h"

namespace pelmar {
namespace {

// Destinations whose content is not text of the document.
const QSet<QByteArray> &SkippedDestinations() {
  static const QSet<QByteArray> names{
      "fonttbl", "colortbl", "stylesheet", "info",    "pict",     "object",    "header",  "headerl",
      "headerr", "headerf",  "footer",     "footerl", "footerr",  "footerf",   "footnote", "listtable",
      "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
      "datastore", "latentstyles", "pgdsctbl", "filetbl", "revtbl", "bkmkstart", "bkmkend", "field"};
  return names;
}

// The state a group inherits from its parent when opened; a skip set on the innermost entry hides
// everything up to its closing brace, nested groups included, because they copy it.
struct cGroup {
  bool skip = false;
  int uc = 1;  // replacement characters after a \u
};

// A bounded nesting depth, so a file of many "{" costs no more memory than a few.
constexpr std::size_t kMaxDepth = 256;

}  // namespace

QString RichTextToPlain(const QByteArray &rtf) {
  QString text;
  QByteArray pending;  // 8-bit text not yet decoded
  // Starts with one outer group that '}' never pops (the size check in that branch), so
  // groups.back() stays valid even with stray closing braces.
  std::vector<cGroup> groups{cGroup{}};
  std::size_t beyondDepth = 0;  // groups opened beyond kMaxDepth, read as the deepest one kept
  int toSkip = 0;  // replacement characters still to drop after a \u
  auto flush = [&] {
    if (!pending.isEmpty()) text += DecodeWindows1252(pending);
    pending.clear();
  };
  auto byte = [&](char c) {
    if (groups.back().skip) return;
    if (toSkip > 0) {
      --toSkip;
      return;
    }
    pending += c;
  };
  // A directly produced character cancels any remaining replacement count and flushes the pending
  // bytes first, so bytes read before it stay ahead of it in the text.
  auto put = [&](const QString &s) {
    if (groups.back().skip) return;
    toSkip = 0;
    flush();
    text += s;
  };
  const qsizetype n = rtf.size();
  qsizetype i = 0;
  while (i < n) {
    const char c = rtf[i];
    if (c == '{') {
      toSkip = 0;  // the replacement characters of a \u end at a group boundary
      // Past kMaxDepth the depth is only counted; the innermost kept group then stands for all
      // deeper ones, and a '}' decrements that count before any group is popped.
      if (groups.size() < kMaxDepth) groups.push_back(groups.back());
      else ++beyondDepth;
      ++i;
    } else if (c == '}') {
      if (beyondDepth > 0) --beyondDepth;
      else if (groups.size() > 1) groups.pop_back();
      toSkip = 0;
      ++i;
    } else if (c == '\r' || c == '\n') {
      ++i;
    } else if (c != '\\') {
      byte(c);
      ++i;
    } else if (i + 1 >= n) {
      ++i;
    } else {
      const char next = rtf[i + 1];
      if (std::isalpha(static_cast<unsigned char>(next))) {
        qsizetype j = i + 1;
        while (j < n && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
        const QByteArray word = rtf.mid(i + 1, j - i - 1);
        bool hasParameter = false;
        long parameter = 0;
        const bool negative = j < n && rtf[j] == '-';
        qsizetype k = negative ? j + 1 : j;
        // Digits are read while k - j < 10, counting from j, so a positive parameter gets at most
        // ten digits and a negative one nine; further digits are left for the loop and read as
        // text bytes.
        while (k < n && std::isdigit(static_cast<unsigned char>(rtf[k])) && k - j < 10) {
          parameter = parameter * 10 + (rtf[k] - '0');
          hasParameter = true;
          ++k;
        }
        if (hasParameter) j = k;
        if (negative && hasParameter) parameter = -parameter;
        if (j < n && rtf[j] == ' ') ++j;  // the delimiting blank belongs to the word
        i = j;
        if (SkippedDestinations().contains(word)) {
          groups.back().skip = true;
        } else if (word == "par" || word == "line" || word == "sect" || word == "page" || word == "row") {
          put(QStringLiteral("\n"));
        } else if (word == "tab" || word == "cell") {
          put(QStringLiteral("\t"));
        } else if (word == "uc" && hasParameter) {
          groups.back().uc = int(std::clamp(parameter, 0L, 16L));
        } else if (word == "u" && hasParameter) {
          const auto unit = char16_t(parameter < 0 ? parameter + 65536 : parameter);
          put(QString(QChar(unit)));
          toSkip = groups.back().uc;
        } else if (word == "emdash") {
          put(QString(QChar(0x2014)));
        } else if (word == "endash") {
          put(QString(QChar(0x2013)));
        } else if (word == "bullet") {
          put(QString(QChar(0x2022)));
        } else if (word == "lquote") {
          put(QString(QChar(0x2018)));
        } else if (word == "rquote") {
          put(QString(QChar(0x2019)));
        } else if (word == "ldblquote") {
          put(QString(QChar(0x201C)));
        } else if (word == "rdblquote") {
          put(QString(QChar(0x201D)));
        }
      } else if (next == '*') {
        groups.back().skip = true;
        i += 2;
      } else if (next == '\'') {
        bool ok = false;
        // The two hex digits are converted only when both lie inside the data; otherwise ok stays
        // false and no byte is added.
        const int value = i + 3 < n ? rtf.mid(i + 2, 2).toInt(&ok, 16) : 0;
        if (ok) byte(char(value));
        i += 4;  // a cut or malformed "\'" takes its two places all the same
      } else if (next == '\\' || next == '{' || next == '}') {
        byte(next);
        i += 2;
      } else if (next == '~') {
        put(QString(QChar(0x00A0)));
        i += 2;
      } else if (next == '_') {
        put(QStringLiteral("-"));
        i += 2;
      } else if (next == '\r' || next == '\n') {
        put(QStringLiteral("\n"));
        i += 2;
      } else {
        i += 2;  // "\-" (optional hyphen) and unknown symbols
      }
    }
  }
  flush();
  while (text.endsWith(u'\n')) text.chop(1);
  return text;
}

QString MessageFileText(const QByteArray &content) {
  // Detection is by these exact leading bytes; any other start, including a byte order mark before
  // them, is decoded as a text file.
  if (content.startsWith("{\\rtf")) return RichTextToPlain(content);
  return DecodeText(content);
}

}  // namespace pelmar
