/*
 * Builds desktop entry files and writes them. The Exec value is made in two layers: QuoteArgument
 * quotes each argument, the arguments are joined with spaces, and EscapeString escapes the whole
 * line. ParseDesktopExecValue undoes the layers in the reverse order and rejects anything these
 * writers would not produce. WriteDesktopEntry checks the entry, writes the text to a temporary
 * file beside the target and lets PlaceFile put it into place, either replacing the target or
 * never touching an existing name.
 */
#include "platform/desktopentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/errorcodes.h"
#include "platform/safefile.h"
#include "platform/userdirs.h"

namespace pelmar {
namespace {

// Characters that desktop entries reserve in Exec arguments: an argument
// holding one of them must be quoted.
bool IsReserved(QChar c) {
  // Any control character also counts as reserved, so an argument with a tab or a line break is
  // quoted as well.
  static const QString kReserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
  return kReserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// Control characters that a string value can carry only through an escape.
bool IsEscapableControl(QChar c) { return c == u'\n' || c == u'\t' || c == u'\r'; }

// Only \n, \t and \r have escapes in a string value, so any other control character or DEL makes
// the entry unwritable.
bool HasUnwritableControl(const QString &s) {
  for (QChar c : s)
    if ((c.unicode() < 0x20 && !IsEscapableControl(c)) || c.unicode() == 0x7f) return true;
  return false;
}

// The escapes of the "string" value type, applied last when writing and first when reading.
QString EscapeString(const QString &s) {
  QString out;
  out.reserve(s.size() + 8);
  for (QChar c : s) {
    if (c == u'\\') out += QStringLiteral("\\\\");
    else if (c == u'\n') out += QStringLiteral("\\n");
    else if (c == u'\t') out += QStringLiteral("\\t");
    else if (c == u'\r') out += QStringLiteral("\\r");
    else out += c;
  }
  // Only a leading space needs \s. For example " a" becomes "\sa".
  if (out.startsWith(u' ')) out.replace(0, 1, QStringLiteral("\\s"));
  return out;
}

cResult<QString> UnescapeString(const QString &s) {
  QString out;
  out.reserve(s.size());
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] != u'\\') {
      out += s[i];
      continue;
    }
    // A lone backslash at the end has nothing to escape.
    if (++i == s.size()) return cError::failed(win::kInvalidParameter, {}, QStringLiteral("backslash at the end"));
    switch (s[i].unicode()) {
      case 's': out += u' '; break;
      case 'n': out += u'\n'; break;
      case 't': out += u'\t'; break;
      case 'r': out += u'\r'; break;
      case '\\': out += u'\\'; break;
      default:
        return cError::failed(win::kInvalidParameter, {}, QStringLiteral("unknown escape \\") + s[i]);
    }
  }
  return out;
}

QString QuoteArgument(const QString &arg) {
  // An empty argument is quoted as "" so that it still reaches the program as an argument. For
  // example, a b becomes "a b", and $x becomes "\$x".
  bool quote = arg.isEmpty();
  for (QChar c : arg) quote = quote || IsReserved(c);
  QString out;
  out.reserve(arg.size() + 4);
  if (quote) out += u'"';
  for (QChar c : arg) {
    // % is doubled whether or not the argument is quoted, so 50% becomes 50%% and is never read as
    // a field code.
    if (c == u'%') out += QStringLiteral("%%");
    else if (quote && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) out += u'\\', out += c;
    else out += c;
  }
  if (quote) out += u'"';
  return out;
}

cError Invalid(const QString &what) { return cError::failed(win::kInvalidParameter, {}, what); }

cError ErrnoError(int err, const QString &path) {
  return cError::failed(errorFromErrno(err), path, QString::fromLocal8Bit(std::strerror(err)));
}

// Moves the finished temporary file to `target`. Keep: a hard link fails with EEXIST when the
// name is taken, so an existing file or link is never replaced, not even by a race.
int PlaceFile(const QByteArray &tempName, const QByteArray &target, eExistingEntry existing) {
  // Returns 0 or an errno value. On every failure the temporary file is removed, and on success it
  // no longer exists under its own name.
  int err = 0;
  if (existing == eExistingEntry::Replace) {
    if (::rename(tempName.constData(), target.constData()) != 0) err = errno;
  } else if (::link(tempName.constData(), target.constData()) == 0) {
    ::unlink(tempName.constData());
    return 0;
  } else {
    err = errno;
    // EEXIST is not among these, so a taken name is returned as EEXIST, and the caller reports
    // that as kFileExists.
    if (err == EPERM || err == ENOSYS || err == EOPNOTSUPP) {
      // File systems without hard links (FAT on a stick): create the name exclusively, then
      // rename over the empty placeholder that only this call made.
      const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd < 0) {
        err = errno;
      } else {
        ::close(fd);
        err = ::rename(tempName.constData(), target.constData()) == 0 ? 0 : errno;
        // The name that is removed is the empty placeholder this call created with O_EXCL, not a
        // file someone else made.
        if (err != 0) ::unlink(target.constData());
      }
    }
  }
  if (err != 0) ::unlink(tempName.constData());
  return err;
}

}  // namespace

QString DesktopEntryFolder(const cEnvironment &env, eEntryPlace place) {
  // When HOME cannot be used, both places give an empty folder.
  if (HomeFolder(env).isEmpty()) return {};
  if (place == eEntryPlace::Desktop) return UserDirectory(env, QStringLiteral("DESKTOP"));
  const QString config = ConfigHomeFolder(env);
  return config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
}

QString DesktopExecValue(const QStringList &command) {
  QStringList parts;
  parts.reserve(command.size());
  for (const QString &arg : command) parts << QuoteArgument(arg);
  // Escaping runs on the joined line. The argument a\b is quoted as "a\\b" and then written as
  // "a\\\\b".
  return EscapeString(parts.join(u' '));
}

cResult<QStringList> ParseDesktopExecValue(const QString &value) {
  // String escapes come off first, because they were applied last when writing.
  const cResult<QString> unescaped = UnescapeString(value);
  if (!unescaped) return unescaped.error();
  const QString &s = *unescaped;
  QStringList args;
  qsizetype i = 0;
  const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; };
  while (i < s.size()) {
    if (isBlank(s[i])) {
      ++i;
      continue;
    }
    QString arg;
    if (s[i] == u'"') {
      for (++i;; ++i) {
        if (i >= s.size()) return Invalid(QStringLiteral("quote not closed"));
        const QChar c = s[i];
        if (c == u'"') break;
        if (c == u'\\') {
          if (i + 1 >= s.size()) return Invalid(QStringLiteral("quote not closed"));
          const QChar next = s[++i];
          // Inside quotes only these four characters may follow a backslash, which matches what
          // QuoteArgument escapes.
          if (next != u'"' && next != u'`' && next != u'$' && next != u'\\')
            return Invalid(QStringLiteral("unknown escape in quotes"));
          arg += next;
        } else if (c == u'%') {
          // A % inside quotes must be doubled too. A single % would be a field code.
          if (i + 1 >= s.size() || s[i + 1] != u'%') return Invalid(QStringLiteral("field code"));
          arg += u'%';
          ++i;
        } else {
          // A bare ` or $ inside quotes is never written by QuoteArgument, so it is rejected.
          if (c == u'`' || c == u'$') return Invalid(QStringLiteral("unescaped character in quotes"));
          arg += c;
        }
      }
      ++i;  // the closing quote, which must end the argument
      // For example "a"b is rejected, because QuoteArgument always puts the whole argument in
      // quotes.
      if (i < s.size() && !isBlank(s[i])) return Invalid(QStringLiteral("text after a closing quote"));
    } else {
      for (; i < s.size() && !isBlank(s[i]); ++i) {
        const QChar c = s[i];
        if (c == u'%') {
          if (i + 1 >= s.size() || s[i + 1] != u'%') return Invalid(QStringLiteral("field code"));
          arg += u'%';
          ++i;
        } else if (IsReserved(c)) {
          return Invalid(QStringLiteral("reserved character outside quotes"));
        } else {
          arg += c;
        }
      }
    }
    // "" gives an empty argument here, so it round-trips.
    args << arg;
  }
  return args;
}

QByteArray DesktopEntryText(const cDesktopEntry &entry) {
  QString text = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.5\n");
  const auto line = [&text](const char *key, const QString &value) {
    // Empty values are left out, but Exec and Terminal are always written.
    if (!value.isEmpty()) text += QLatin1String(key) + u'=' + EscapeString(value) + u'\n';
  };
  line("Name", entry.name);
  line("Comment", entry.comment);
  text += QStringLiteral("Exec=") + DesktopExecValue(entry.command) + u'\n';
  line("Icon", entry.icon);
  line("Path", entry.workingFolder);
  text += QStringLiteral("Terminal=false\n");
  return text.toUtf8();
}

QString DesktopEntryFileName(const QString &title) {
  QString name;
  for (QChar c : title) name += (c == u'/' || c.unicode() < 0x20 || c.unicode() == 0x7f) ? u'_' : c;
  // Trimming runs before the dot check, so "  .x" becomes ".x" and then "_x".
  name = name.trimmed();
  if (name.startsWith(u'.')) name[0] = u'_';
  if (name.isEmpty()) name = QStringLiteral("Pelmar 6");
  // 255 bytes is the usual limit of a name; ".desktop" takes 8 of them.
  while (name.toUtf8().size() > 240) name.chop(1);
  // When a cut splits a surrogate pair, the lone high surrogate that remains is dropped too.
  if (!name.isEmpty() && name.back().isHighSurrogate()) name.chop(1);
  return name + QStringLiteral(".desktop");
}

cError WriteDesktopEntry(const QString &path, const cDesktopEntry &entry, eExistingEntry existing) {
  // A name made only of spaces counts as empty, and the program must be the first, non-empty
  // element.
  if (entry.name.trimmed().isEmpty() || entry.command.isEmpty() || entry.command.front().isEmpty())
    return cError::failed(win::kInvalidParameter, path, QStringLiteral("launcher without name or program"));
  // A control character other than a line break or tab cannot be written into a string value.
  for (const QString &s : entry.command + QStringList{entry.name, entry.icon, entry.workingFolder, entry.comment})
    if (HasUnwritableControl(s))
      return cError::failed(win::kInvalidName, path, QStringLiteral("control character in the launcher"));
  if (path.isEmpty()) return cError::failed(win::kPathNotFound, path);
  const QString folder = QFileInfo(path).absolutePath();
  // The folder is created with all its parents when it does not exist.
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) return cError::failed(win::kPathNotFound, path);
  const QByteArray target = QFile::encodeName(path);
  if (existing == eExistingEntry::Keep) {
    struct stat st;
    // lstat also sees a dangling link as taken. PlaceFile still guards against a file that appears
    // after this check.
    if (::lstat(target.constData(), &st) == 0) return cError::failed(win::kFileExists, path);
  }
  // Executable for its owner, as desktops ask of launchers they start.
  const cResult<QByteArray> tempName = WriteTemporaryBeside(path, target, DesktopEntryText(entry), 0755);
  if (!tempName) return tempName.error();
  // PlaceFile returns an errno value, and 0 means placed.
  if (int err = PlaceFile(*tempName, target, existing)) {
    // EEXIST comes from link or from the O_EXCL open when the name was taken after the early
    // check.
    if (err == EEXIST) return cError::failed(win::kFileExists, path);
    return ErrnoError(err, path);
  }
  return cError::none();
}

}  // namespace pelmar
