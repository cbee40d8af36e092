// The rules of the preview settings dialog (TPreviewDlg), the log settings dialog (TLogDlg) with
// its viewer dialog (TLogViewerDlg), and the program options dialog (TProgrammDlg), without any
// window: colours as stored, what is enabled, the live captions, the texts that fields refuse
// or receive, and the reset of the directory viewer.
#pragma once

#include <QColor>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>

#include "ui/options/optionsrules.h"

namespace pelmar {

struct cLogParameters;
struct cProgrammParameters;

// ----- preview settings -----

// Stored colours hold red in the low byte (0xBBGGRR).
QColor ColorOfStored(std::int32_t stored);
std::int32_t StoredOfColor(const QColor &color);
// The colour the preview uses: the system colour when its switch is set, else the stored one.
QColor PreviewColor(bool system, std::int32_t stored, const QColor &systemColor);
// The font size field: 1 to 99 points (2 digits).
const cNumberField &PreviewFontSizeField();

// ----- log settings -----

// Whether a control of the log dialogs is enabled:
//   every control but "Active" needs Active; "Limit" needs Append; "LimitValue" and "LimitUnit"
//   need Append and Limit; "TestBtn" needs a file name; "ViewerSwitches" needs a viewer other
//   than the built-in one (`viewerKind`, the viewer dialog's choice); "ViewerProgram",
//   "ViewerBrowse" need "Other:"; "ViewerTest" a program name.
bool LogControlEnabled(QStringView control, const cLogParameters &log, int viewerKind);
// The text of the name field without "%LOGFILE%" (any letter case), and where the caret goes:
// back by nine characters for each occurrence removed before it.
struct cFieldEdit {
  QString Text;
  int Caret = 0;
};
cFieldEdit WithoutLogFileVariable(const QString &text, int caret);
// The units of the size limit for the number typed: "run"/"runs", "MB", "day"/"days".
QStringList LimitUnitEntries(std::optional<std::int64_t> count);
// The number fields of the log dialog: LimitValue 1 to 999, Abridge 30 to 300 (3 digits each).
const cNumberField &LogLimitField();
const cNumberField &LogAbridgeField();
// The viewer dialog's four choices "Built-in", "Notepad", "WordPad", "Other:" for ViewerKind
// 0, 1, 3, 4; any other stored value shows "Built-in".
int ViewerRowOfKind(int kind);
int ViewerKindOfRow(int row);

// ----- program options -----

// The program and parameter fields take no double quote: the text without them.
QString WithoutQuotes(const QString &text);
// `insert` put at the caret of `text`, the caret after it.
cFieldEdit InsertAtCaret(const QString &text, int caret, const QString &insert);
// Whether a control of the program options dialog is enabled: "InfoPanel2" needs InfoPanel1;
// "ShowC" needs ShowTwo; "MessagePath" display 1; "PicturePath" and "FitSize" display 2;
// "FrameColor" display 2 without "Fit size"; "BirthDate" display 3; "TestShowA",
// "TestCompareA", "TestOpenA" a program name; "MessageBrowse", "MessageTest" display 1 (the
// test also a file name); "PictureBrowse", "PictureTest" display 2 (the test also a file name).
bool ProgramControlEnabled(QStringView control, const cProgrammParameters &o);
// "Reset": the desktop's file manager, one copy per directory.
void ResetDirectoryViewer(cProgrammParameters &o);
// Where a browse button starts: the folder of `expanded` (the field's text with its variables
// expanded) when that is a well-formed absolute file path, otherwise `fallback`.
QString BrowseStartFolder(const QString &expanded, const QString &fallback);
// The two lines about the picture of the main window: the size of the space it is shown in,
// and the size of the chosen picture. An invalid (empty) size gives "" for its line.
QString PictureSpaceText(const QSize &space);
QString PictureSizeText(const QSize &picture);
inline const QString kResetViewerQuestion = QStringLiteral("Reset to using the desktop's file manager?");

}  // namespace pelmar
