// The sections of the program options file that belong to components rather than to the
// settings object: "Drive Lists" (the network shares added to the drive lists, and the network
// browser's placement) and "Print Format" (the print dialog of the preview list). The
// components read these from a file read with ReadOptionsFile and write them through
// UpdateOptionsFile (optionsfile.h).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace pelmar {

class cIniFile;

inline constexpr QStringView kSectionDriveLists = u"Drive Lists";
inline constexpr QStringView kSectionPrintFormat = u"Print Format";

// The prefixes of the three drive lists.
inline constexpr QStringView kDriveListSource = u"Src";           // source dialog, express setup
inline constexpr QStringView kDriveListDestination = u"Dest";     // destination dialog, express setup
inline constexpr QStringView kDriveListProfiles = u"Profiles";    // batch editor

// The shares added to the drive list `prefix`: the entries prefix + "1" to prefix + Count, in
// that order; missing and empty entries are passed over.
QStringList ReadDriveListShares(const cIniFile &ini, QStringView prefix);
// Writes prefix + "Count" and the entries from 1, and removes the entries beyond the count
// that an earlier, longer list left. Entries that cannot be stored (a line break) are left out.
void WriteDriveListShares(cIniFile &ini, QStringView prefix, const QStringList &shares);

// The placement of the network browser window.
struct cBrowserPlacement {
  bool Maximized = false;
  std::int32_t Left = 100;
  std::int32_t Top = 10;
  std::int32_t Right = 540;
  std::int32_t Bottom = 470;
};
cBrowserPlacement ReadBrowserPlacement(const cIniFile &ini);
void WriteBrowserPlacement(cIniFile &ini, const cBrowserPlacement &placement);
// The placement that replaces a stored one failing the window visibility test: seven eighths of
// the screen's width and height, centred.
cBrowserPlacement CenteredBrowserPlacement(int screenWidth, int screenHeight);

// The settings of the preview's print dialog. Every integer must fit 16 bits: a stored value
// that does not keeps its default, and such a value is not written.
struct cPrintFormat {
  QString PrinterName;
  std::int32_t Orientation = 0;  // 0 portrait, 1 landscape
  QString HeaderFontName = QStringLiteral("Arial");
  std::int32_t HeaderFontSize = 12;
  bool HeaderFontBold = true;
  bool HeaderFontItalic = false;
  QString DataFontName = QStringLiteral("Arial");
  std::int32_t DataFontSize = 10;
  bool DataFontBold = false;
  bool DataFontItalic = false;
  std::int32_t Selection = 0;
  bool DividingLine = true;
  bool InColor = true;
  std::int32_t Copies = 1;
  std::int32_t BlockShade1 = 100;
  std::int32_t BlockShade2 = 90;
  std::int32_t TopMargin = 25;  // margins: 25 for a metric locale, 100 otherwise
  std::int32_t LeftMargin = 25;
  std::int32_t RightMargin = 25;
  std::int32_t BottomMargin = 25;
  std::int32_t Spacing = 0;
  QString Remark;
  std::int32_t PenWidth = 3;  // read with the default 3, always written as 5
};

// The defaults of the print format for a locale that uses the metric system or not.
cPrintFormat DefaultPrintFormat(bool metric);
cPrintFormat ReadPrintFormat(const cIniFile &ini, bool metric);
void WritePrintFormat(cIniFile &ini, const cPrintFormat &format);

}  // namespace pelmar
