/*
 * Obtains the run's encryption key and checks it before storing it. GetKey takes the key from the
 * profile's source: the key text, or the key file through ReadKeyFile. When that gives too few
 * bytes it may ask the person, passing a cRunKeyTestFile so the dialog can try the typed key. It
 * then cuts a longer key to the strength's length and compares its hash with the locked hash
 * DirAesHash. Only a key that passes goes into the parameters' KeyCache. ReadKeyFile repeats
 * ReadKeyFileOnce until a read works or the answer ends it, and every working copy of key bytes or
 * text is wiped before it is dropped.
 */
#include "engine/destinations/getkey.h"

#include "engine/destinations/keytestfile.h"

#include "drives/driveservices.h"
#include "engine/checks/checkfailure.h"
#include "engine/run/run.h"
#include "engine/run/runreport.h"
#include "platform/filecopy.h"
#include "settings/parameters.h"
#include "settings/variables.h"

namespace pelmar {

namespace {

// The text a key's hash is computed over: the key's own text, or for a binary key file its
// bytes taken one character each.
QString HashTextOf(const QString &text, const QByteArray &bytes) {
  // A non-empty text wins, so a key from the profile, a text key file or the dialog is hashed as
  // its text. For a binary key, fromLatin1 maps each byte to the character of the same number
  // (byte 0xE9 gives U+00E9), so the same bytes always give the same hash text.
  if (!text.isEmpty()) return text;
  return QString::fromLatin1(bytes);
}

// The key the profile's source gives, with its text.
cKeyFileContent KeyFromSource(cRun &run) {
  const cParameters &p = run.P;
  cKeyFileContent found;
  // Storage 0 keeps the key as text in the profile and 1 in a key file. Any other value leaves
  // `found` empty, which GetKey handles like a source that gave too few bytes.
  if (p.DirAesStorage == 0) {
    found.text = p.DirAesKey;
    found.key = KeyBytesFromText(found.text);
  } else if (p.DirAesStorage == 1) {
    found = ReadKeyFile(run);
  }
  return found;
}

// Clears both forms a key is held in. GetKey calls it before each return that drops `found`.
void Wipe(cKeyFileContent &content) {
  WipeBytes(content.key);
  WipeText(content.text);
}

}  // namespace

cKeyFileContent ReadKeyFileOnce(const QString &path, int keyBytes, bool binary) {
  cKeyFileContent failed;
  auto file = cFileHandle::OpenForReading(path);
  if (!file) {
    failed.code = file.error().code;
    return failed;
  }
  // The buffer is sized by KeyFileReadLimit, so a longer file is read only up to that limit. The
  // actual count then truncates the buffer before parsing.
  QByteArray content(KeyFileReadLimit(keyBytes, binary), '\0');
  auto read = file->ReadFull(content.data(), content.size());
  file->Close();
  if (!read) {
    // A failed read may already have put part of the key into the buffer, so it is wiped before
    // the error is returned.
    WipeBytes(content);
    failed.code = read.error().code;
    return failed;
  }
  content.truncate(*read);
  cKeyFileContent parsed = ParseKeyFile(content, keyBytes, binary);
  // ParseKeyFile has made its own result, so the raw bytes are wiped whether or not parsing found
  // a key.
  WipeBytes(content);
  return parsed;
}

cKeyFileContent ReadKeyFile(cRun &run) {
  const cParameters &p = run.P;
  const int keyBytes = KeyBytesForStrength(p.DirAesStrength);
  const QString path = ExpandForRun(run, p.DirAesFileName);
  // Loops until a read gives code 0, or the DIRKEYNOTREAD answer is No or Cancel, or the run was
  // cancelled. Any other answer reads the file again, which lets the person insert the medium and
  // retry.
  for (;;) {
    cKeyFileContent content = ReadKeyFileOnce(path, keyBytes, p.DirAesBinary);
    if (content.code == 0) {
      // The medium is ejected only after a successful read, never after a failed one.
      if (p.DirAesEject) RunDrives(run).EjectDrive(path, {});
      return content;
    }
    const std::int32_t bitsRead = content.bitsRead;
    const std::uint32_t code = content.code;
    Wipe(content);
    RunLog(run, u"DIRKEYNOTREAD", QString::number(keyBytes * 8), code, {QString::number(bitsRead), path});
    const int answer = RunReport(run, eReportKey::DIRKEYNOTREAD, keyBytes * 8, path, bitsRead, code);
    // The empty result holds no key bytes, so GetKey sees too few bytes and gives up or asks.
    if (answer == kAnswerNo || answer == kAnswerCancel || run.CancelRun) return {};
  }
}

bool GetKey(cRun &run) {
  cParameters &p = run.P;
  const int keyBytes = KeyBytesForStrength(p.DirAesStrength);
  const int keyBits = keyBytes * 8;
  // A cache that already holds at least keyBytes was filled by an earlier call. False then reports
  // success without reading the source again.
  if (p.KeyCache.size() >= keyBytes) return false;

  cKeyFileContent found = KeyFromSource(run);
  if (found.key.size() < keyBytes) {
    RunLog(run, u"DIRKEY", QString::number(keyBits));
    PlayReportSound(run.Ui, p.Problem3Sound, p.Problem3Beep, p.Problem3File, p.SyncSounds,
                    RunReportContext(run).Expand);
    // The dialog is not offered for a binary key file. It is offered only when Problem3Message is
    // set; otherwise a short key ends below.
    const bool binaryFile = p.DirAesStorage == 1 && p.DirAesBinary;
    if (p.Problem3Message && !binaryFile) {
      QString typed = found.text;
      // The tray's cancel is disabled only while the dialog is open and is enabled again right
      // after it.
      run.Ui.SetTrayCancelEnabled(false);
      // The test file lives only in this block. Its destructor removes the plain copies the
      // dialog's tests made.
      cRunKeyTestFile testFile(run);
      const bool ok = run.Ui.AskKey(p.DirAesMnemonic, typed, &testFile);
      run.Ui.SetTrayCancelEnabled(true);
      // On OK the typed text replaces the source's key. On a decline `found` keeps its short key,
      // and the next check wipes it and gives up.
      if (ok) {
        Wipe(found);
        found.text = typed;
        found.key = KeyBytesFromText(typed);
      }
      WipeText(typed);
    }
  }
  if (found.key.size() < keyBytes) {
    Wipe(found);
    return true;
  }
  // Example: 128-bit strength needs 16 bytes, so a 20-byte key keeps its first 16. The hash below
  // is still taken over found.text when there is one, which is not cut.
  if (found.key.size() > keyBytes) {
    QByteArray cut = found.key.left(keyBytes);
    WipeBytes(found.key);
    found.key = cut;
    WipeBytes(cut);  // shared with found.key: only releases this reference
  }

  QString hashText = HashTextOf(found.text, found.key);
  const std::uint64_t hash = KeyHash(hashText, keyBits);
  WipeText(hashText);
  // A locked hash of 0 means no hash is locked. Any other value must match exactly; otherwise the
  // key is wiped and true stops the run.
  if (p.DirAesHash != 0 && hash != p.DirAesHash) {
    Wipe(found);
    RunLog(run, u"DIRKEYHASH", QString::number(keyBits));
    RunReport(run, eReportKey::GENERALERROR,
              QStringLiteral("The %1 bit key for encryption/decryption does not match the locked key hash.")
                  .arg(keyBits));
    return true;
  }
  if (p.DirAesHash == 0) RunLog(run, u"DIRKEYUNCHECKED", QString::number(keyBits));

  // The old cache is wiped before it is replaced, so its bytes do not stay in memory.
  p.WipeKeyCache();
  p.KeyCache = found.key;
  p.KeyCache.detach();  // the cache owns its bytes, so wiping it reaches them
  Wipe(found);
  return false;
}

}  // namespace pelmar
