/*
 * Tests ErrorDescription, which turns a numeric error code, and optionally a cErrorContext, into
 * the one-line text used in the log. Each test passes a table of cCase rows to ExpectTexts, which
 * compares the returned text for every row and names the row that fails. The tables cover system
 * numbers with their own wording, the program's own codes that replace the whole text, and codes
 * whose text comes from the context. They also cover the 0x4000 and 0x8000 bits that add a "Copy
 * safely" prefix, errno values carried with kErrnoFlag, and codes that have no text.
 */
#include "log/errordescription.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/errorcodes.h"

namespace pelmar {
namespace {

// One table row: name only labels a failing expectation, code is the number passed in, and text is
// the exact expected result, written as UTF-8.
struct cCase {
  const char *name;
  std::uint32_t code;
  const char *text;
};

// Every row shares one context; the default is an empty context, which is also what a call without
// a second argument gets.
void ExpectTexts(const std::vector<cCase> &cases, const cErrorContext &context = {}) {
  for (const cCase &c : cases)
    EXPECT_EQ(ErrorDescription(c.code, context), QString::fromUtf8(c.text)) << c.name;
}

// System numbers come out as "Error N - " followed by the program's own sentence for that number,
// and 0 is worded as success.
TEST(ErrorDescription, SystemCodesWithOwnWording) {
  ExpectTexts({
      {"success", 0, "Error 0 - Success."},
      {"not found", 2, "Error 2 - File not found."},
      {"access", 5, "Error 5 - File/directory read-only/hidden/system or insufficient permissions."},
      {"sharing", 32, "Error 32 - File is being used by another process."},
      {"busy network", 54, "Error 54 - Network busy."},
      {"name too long", 111, "Error 111 - File name too long."},
      {"disk full", 112, "Error 112 - No more space on disk."},
      {"path too long", 206, "Error 206 - Path too long."},
      {"unreachable", 1231, "Error 1231 - Network unreachable."},
  });
}

// These codes print their sentence alone, without the "Error N -" lead-in; 12301 and 12304 share
// the same text.
TEST(ErrorDescription, OwnCodesReplaceTheWholeText) {
  ExpectTexts({
      {"user request", 1235, "User request."},
      {"sizes", 2000, "Files have different sizes."},
      {"contents", 2001, "File contents are not identical."},
      {"format", 2002, "Invalid file format."},
      {"untitled", 2003, "The snapshot is not available as long as the profile is yet untitled."},
      {"nothing read", 2004, "Nothing read."},
      {"nothing written", 2005, "Nothing written."},
      {"block", 2010, "Read and written are different."},
      {"totals", 2011, "Read and written total are different."},
      {"security", 2012, "Cannot read permissions and owner."},
      {"recycle", 12101, "Unknown file error."},
      {"read-only", 12102, "File read-only."},
      {"same name", 12103, "New and old name are identical."},
      {"exists", 12104, "Name already exists in this directory."},
      {"zip 1", 12301, "File not found."},
      {"zip 2", 12302, "Cannot write file."},
      {"zip 3", 12303, "Cannot access directory."},
      {"zip 4", 12304, "File not found."},
      {"zip 5", 12305,
       "Cannot read file. Please make sure it is not being locked by another process and that you have "
       "sufficient permissions."},
      {"zip 6", 12306, "File exceeds the maximum size of just under 4 GB."},
      {"zip 7", 12307, "With the file the archive would exceed its maximum count of 65,534 files."},
      {"zip 8", 12308, "With the file the archive would exceed its maximum size of just under 4 GB."},
      {"list", 12401, "The list is incomplete."},
  });
}

// 12201 to 12203 put the context's CompressionMessage after a fixed lead-in, and 12402 prints
// LastFailure as it stands.
TEST(ErrorDescription, OwnCodesFromTheContext) {
  cErrorContext context;
  context.CompressionMessage = QStringLiteral("data error");
  context.LastFailure = QStringLiteral("530 Login incorrect.");
  ExpectTexts({
                  {"compression", 12201, "Compression failed - data error."},
                  {"decompression", 12202, "Decompression failed - data error."},
                  {"copying", 12203, "Copying failed - data error."},
                  {"last failure", 12402, "530 Login incorrect."},
              },
              context);
  // With DestinationEncrypted set, 12202 adds a question about the key after the same first part.
  context.DestinationEncrypted = true;
  EXPECT_EQ(ErrorDescription(12202, context),
            "Decompression failed - data error. Are the decryption key and its size correct?");
  // Without a recorded failure 12402 still says what it is instead of nothing.
  EXPECT_EQ(ErrorDescription(12402), "Error 12402 (no error description available)");
}

// Bit 0x4000 adds "Temporary file:" and bit 0x8000 adds "Rename:" after "Copy safely:", and the
// low bits are described as usual. For example, 16387 is 0x4000 plus 3, so it reads as Error 3
// with the temporary-file prefix.
TEST(ErrorDescription, SafeCopyBitsPrefixTheText) {
  ExpectTexts({
      {"temporary", 0x4000 + 32, "Copy safely: Temporary file: Error 32 - File is being used by another process."},
      {"rename", 0x8000 + 5,
       "Copy safely: Rename: Error 5 - File/directory read-only/hidden/system or insufficient permissions."},
      {"target directory missing", 16387, "Copy safely: Temporary file: Error 3 - Path not found or path too long."},
      // An own code replaces the prefix too.
      {"own code", 0x8000 + 12104, "Name already exists in this directory."},
      {"own code temp", 0x4000 + 1235, "User request."},
  });
}

TEST(ErrorDescription, OtherCodesGetTheSystemText) {
  // Windows numbers the errno mapping produces are described with the system's text of that errno.
  EXPECT_EQ(ErrorDescription(win::kAlreadyExists), "Error 183 - File exists.");
  // 183 and 145 have no sentence of their own, so their texts are the errno messages that the
  // mapping leads back to.
  EXPECT_EQ(ErrorDescription(win::kDirNotEmpty), "Error 145 - Directory not empty.");
  // An errno carried with the flag.
  const std::uint32_t medium = errorFromErrno(ENOMEDIUM);
  // errorFromErrno marks the value with kErrnoFlag; the assertion checks that mark before any text
  // is compared.
  ASSERT_EQ(medium & kErrnoFlag, kErrnoFlag);
  // The printed number is the whole flagged value, not the bare errno, and the 0x4000 prefix works
  // on flagged codes as well.
  EXPECT_EQ(ErrorDescription(medium), QStringLiteral("Error %1 - No medium found.").arg(medium));
  EXPECT_EQ(ErrorDescription(0x4000 | medium),
            QStringLiteral("Copy safely: Temporary file: Error %1 - No medium found.").arg(medium));
}

// Numbers with no text, such as 9999 or 12601, print "(no error description available)" after the
// number.
TEST(ErrorDescription, CodesWithoutAnyText) {
  ExpectTexts({
      {"unknown windows number", 9999, "Error 9999 (no error description available)"},
      {"key too short", 12601, "Error 12601 (no error description available)"},
  });
  // A flagged errno with no text behaves the same way and again prints the full flagged number.
  const std::uint32_t unknownErrno = kErrnoFlag | 4000;
  EXPECT_EQ(ErrorDescription(unknownErrno),
            QStringLiteral("Error %1 (no error description available)").arg(unknownErrno));
}

}  // namespace
}  // namespace pelmar
