// The text of the run-event message files: rich text reduced to its words, other files decoded
// as text files are.
#include <gtest/gtest.h>

#include "settings/messagetext.h"

namespace pelmar {
namespace {

TEST(MessageText, RichTextToPlain) {
  struct cCase {
    QByteArray rtf;
    QString text;
  } const cases[] = {
      // A file as a word processor writes it: tables and document information are left out.
      {"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
       "{\\info{\\title Notes}{\\author A}}\\f0\\fs20 The backup \\b starts\\b0  now.\\par Please wait.\\par}",
       "The backup starts now.\nPlease wait."},
      // "\'hh" is a Windows-1252 byte; "\u" a UTF-16 unit whose replacement character is skipped.
      {"{\\rtf1 Gr\\'fc\\'dfe \\'80 \\u8364?\\u-3913?x}", QString::fromUtf8("Grüße € €\uF0B7x")},
      {"{\\rtf1\\uc2 a\\u20013\\'3f\\'3fb}", QString::fromUtf8("a中b")},
      {"{\\rtf1 {\\uc0 a\\u20013 b}\\u20013?c}", QString::fromUtf8("a中b中c")},  // a group's own count ends with it
      // Escaped braces and backslash, tabs, line breaks, special characters.
      {"{\\rtf1 \\{x\\}\\\\\\tab y\\line z\\~w\\emdash\\ldblquote q\\rdblquote}",
       QString::fromUtf8("{x}\\\ty\nz\u00a0w\u2014\u201cq\u201d")},
      // Ignorable destinations and pictures are left out, with everything inside them.
      {"{\\rtf1 a{\\*\\generator Writer 1.0;}b{\\pict\\pngblip 89504e47}c{\\*\\unknown {\\b d}}e}", "abce"},
      // A cut or unbalanced file gives the text found so far.
      {"{\\rtf1 cut off\\", "cut off"},
      {"{\\rtf1 a}}}}b", "ab"},
      {"{\\rtf1 \\'4", ""},
      {"{\\rtf1 x\\par\\par\\par}", "x"},
  };
  for (const cCase &c : cases) EXPECT_EQ(RichTextToPlain(c.rtf), c.text) << c.rtf.constData();
}

TEST(MessageText, DeepNestingStaysBounded) {
  QByteArray deep = "{\\rtf1 ";
  deep += QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "y}";
  EXPECT_EQ(RichTextToPlain(deep), "xy");
}

TEST(MessageText, FilesThatAreNotRichTextAreDecodedAsText) {
  EXPECT_EQ(MessageFileText("Plain \xc3\xa4 text\r\nline 2"), QString::fromUtf8("Plain ä text\r\nline 2"));
  EXPECT_EQ(MessageFileText("Windows \xe4"), QString::fromUtf8("Windows ä"));
  EXPECT_EQ(MessageFileText("{\\rtf1 rich}"), "rich");
  EXPECT_EQ(MessageFileText(QByteArray()), QString());
}

}  // namespace
}  // namespace pelmar
