/*
 * Lists what is running, as plain texts to search for an application's name. Window titles come
 * from the X server named in DISPLAY when the build has XCB, else process command lines come from
 * a proc folder. Both cut each text to kMaxTitle characters. cSystemApplications::Titles asks X11
 * first and reads the processes only when no X screen could be reached.
 */
#include "platform/applications.h"

#include <QDir>
#include <QFile>

#ifdef PELMAR_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace pelmar {
namespace {

// Cap on the characters kept per title or command line; it also bounds the property request and
// the cmdline read.
constexpr int kMaxTitle = 256;

#ifdef PELMAR_HAVE_XCB
xcb_atom_t Atom(xcb_connection_t *c, const char *name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, std::uint16_t(strlen(name)), name);
  // The reply is malloc'ed by XCB and freed with free; a failed request yields XCB_ATOM_NONE.
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(xcb_intern_atom_reply(c, cookie, nullptr), free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray Property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  // The length argument counts 32-bit units, so at most kMaxTitle of them are fetched.
  const xcb_get_property_cookie_t cookie = xcb_get_property(c, 0, window, property, type, 0, kMaxTitle);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(xcb_get_property_reply(c, cookie, nullptr), free);
  if (!reply) return {};
  return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                    xcb_get_property_value_length(reply.get()));
}
#endif

}  // namespace

// `*ok` turns true only once the requested screen exists, even if no titles are found afterwards.
QStringList X11WindowTitles(bool *ok) {
  *ok = false;
  QStringList titles;
#ifdef PELMAR_HAVE_XCB
  if (qEnvironmentVariableIsEmpty("DISPLAY")) return titles;
  int screenNumber = 0;
  xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
  if (!c) return titles;
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return titles;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  // Steps the roots iterator to the screen number from the display name; a number past the last
  // screen leaves `it.rem` zero.
  for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
  if (it.rem) {
    *ok = true;
    const xcb_window_t root = it.data->root;
    const xcb_atom_t clientList = Atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    QList<xcb_window_t> windows;
    const QByteArray list = Property(c, root, clientList, XCB_ATOM_WINDOW);
    // The client list is a packed array of window ids; trailing bytes too few for a whole id are
    // ignored.
    for (int at = 0; at + int(sizeof(xcb_window_t)) <= list.size(); at += int(sizeof(xcb_window_t)))
      windows << *reinterpret_cast<const xcb_window_t *>(list.constData() + at);
    if (windows.isEmpty()) {
      // No window manager list: the root's children.
      std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
          xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), free);
      if (tree) {
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) windows << children[i];
      }
    }
    for (xcb_window_t window : windows) {
      QByteArray name = Property(c, window, netName, utf8);
      QString title = QString::fromUtf8(name);
      // Falls back to the Latin-1 WM_NAME only when _NET_WM_NAME gave no bytes.
      if (name.isEmpty()) title = QString::fromLatin1(Property(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
      if (!title.isEmpty()) titles << title.left(kMaxTitle);
    }
  }
  xcb_disconnect(c);
#endif
  return titles;
}

QStringList ProcessCommandLines(const QString &procFolder) {
  QStringList lines;
  const QDir proc(procFolder);
  for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool numeric = false;
    // Only entries named by a number are processes.
    entry.toLongLong(&numeric);
    if (!numeric) continue;
    QFile file(proc.filePath(entry + QStringLiteral("/cmdline")));
    if (!file.open(QIODevice::ReadOnly)) continue;
    // Arguments are NUL-separated; trailing NULs are dropped and the rest become blanks, so
    // "a\0b\0" gives "a b".
    QByteArray bytes = file.read(4 * kMaxTitle);
    while (bytes.endsWith('\0')) bytes.chop(1);
    // Entries with an empty command line are skipped.
    if (bytes.isEmpty()) continue;
    bytes.replace('\0', ' ');
    lines << QString::fromUtf8(bytes).left(kMaxTitle);
  }
  return lines;
}

QStringList cSystemApplications::Titles() {
  bool ok = false;
  QStringList titles = X11WindowTitles(&ok);
  // A reachable display with no titles still wins over the process list.
  if (ok) return titles;
  return ProcessCommandLines();
}

}  // namespace pelmar
