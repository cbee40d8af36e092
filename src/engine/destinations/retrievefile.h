// Plain copies of stored files: a compressed and/or encrypted stored file expanded and
// decrypted into the instance's private temporary directory (mode 0700), for opening a
// destination file with another program and for trying a key on a test file. The caller
// removes a copy once it is done with it (RemoveRetrievedCopy); the run's end cleans the
// directory as well. (The run's verification reads stored files back through their chain,
// without a plain copy: cDestination::OpenForReading.)
#pragma once

#include <QString>
#include <cstdint>

namespace pelmar {

class cRun;

struct cRetrieved {
  QString path;            // the plain copy, the stored file itself without transforms, or empty
  std::uint32_t code = 0;  // 0, the copy's error code, or 1 when no key was obtained
  bool noKey = false;      // GetKey obtained no key (the run stops)
  std::int64_t size = 0;   // the plain size
  bool isCopy = false;     // `path` is a plain copy in the temporary directory
};

// The stored file root + subPath + directory + name (`root` may end with '/' or not; the parts
// are joined as given). Without DirZlib and DirAes: the stored file's own path, code 0.
// Otherwise the plain copy goes to the instance temporary directory + subPath (without a
// leading separator) + directory + name; a relative part naming ".." is refused (code 161, bad
// path name). An existing file there is replaced. With DirAes the key comes from GetKey.
// With `showErrors` a failure is asked as DIRNOTRETRIEVED (stored path and code) and the path
// returned is empty; without, the path is empty as well and only the code tells.
cRetrieved RetrieveFile(cRun &run, const QString &root, const QString &subPath, const QString &directory,
                        const QString &name, bool showErrors);

// Removes a plain copy that RetrieveFile made; nothing for the stored file's own path.
void RemoveRetrievedCopy(const cRetrieved &retrieved);

}  // namespace pelmar
