// The console commands that create, inspect and edit profiles and batch files:
//
//   new FILE [--batch]            a new profile (defaults and the compare mask "*.*", as the
//                                 main window's New makes it) or a new batch file
//   dump FILE [--reveal]          every setting as one JSON object, keyed by the setting's name
//   set FILE NAME=VALUE ...       changes scalar settings and saves
//   add FILE LIST ENTRY [COND]    adds an entry to a list setting and saves
//   remove FILE LIST ENTRY        removes an entry from a list setting and saves
//
// Settings are found by name through the setting registry (settings/settingregistry.h). Each
// command returns the exit code: 0, or kExitUsage after writing one line to `err` for an
// unknown name, a value of the wrong type, an unreadable or unwritable file. A failed command
// leaves the file as it was: every change is checked before the file is written, and writing
// replaces the file only when the new content is complete.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace pelmar {

// `arguments` are those after the command's name.
int NewCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
int DumpCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
int SetCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
// `add` true for "add", false for "remove".
int ListCommand(bool add, const QStringList &arguments, QTextStream &out, QTextStream &err);

}  // namespace pelmar
