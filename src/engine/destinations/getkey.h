// Obtaining the key of encrypted stored files for a run: from the profile's key text, from the
// key file (binary, UTF-16LE text with FF FE, or 8-bit text), or typed by the person through
// cRunUi::AskKey. The console front end never waits for a key: its AskKey declines, and the
// run stops without a key.
//
// Whatever its source, a key is checked against a locked key hash (DirAesHash): a key whose
// hash differs is refused (log entry DIRKEYHASH and a GENERALERROR report). Without a locked
// hash the log says once per filled key that it cannot be checked (DIRKEYUNCHECKED).
#pragma once

#include <QString>

#include "destinations/keymaterial.h"

namespace pelmar {

class cRun;

// Fills the run's KeyCache (cParameters::KeyCache) with DirAesStrength's number of key bytes.
// Returns false when a complete key is present afterwards, true when none was obtained (the
// run then stops; KeyCache stays empty). Logs DIRKEY when the source gave too few bytes, and
// DIRKEYNOTREAD through ReadKeyFile. Every working copy of key bytes or text is wiped.
bool GetKey(cRun &run);

// Reads the key file once (DirAesFileName with variables expanded by the caller): the file
// error's code when it cannot be opened or read, 12601 when it holds too few key bytes.
cKeyFileContent ReadKeyFileOnce(const QString &path, int keyBytes, bool binary);

// Reads the run's key file, asking DIRKEYNOTREAD (logged first) after each failure whether to
// retry; an answer of No gives an empty key. Ejects the key file's medium after a successful
// read when DirAesEject is set.
cKeyFileContent ReadKeyFile(cRun &run);

}  // namespace pelmar
