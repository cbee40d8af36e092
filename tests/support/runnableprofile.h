// A profile that passes the checks a run makes before it searches: a backup from the directory
// "src" to the directory "dest" below a test's temporary directory, searching "src" and its
// subdirectories with the compare mask "*.*".
#pragma once

#include <QString>

namespace pelmar {
class cParameters;
}

namespace pelmar::test {

// Creates "src" and "dest" below `root` and sets the profile values and the expanded run
// values of `p` to them (the run values too, for runs whose expansion step does not set them),
// and writes the log to "run.log" in `root`.
void MakeRunnableProfile(cParameters &p, const QString &root);

}  // namespace pelmar::test
