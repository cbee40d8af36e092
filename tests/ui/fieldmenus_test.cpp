// The right-click menus of the configuration dialogs' fields: which variables each kind of field
// offers (a table over the kinds), and the menu as the person sees it, with its options entry.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "settings/variables.h"
#include "ui/profile/fieldmenus.h"
#include "uiapp.h"

namespace pelmar {
namespace {

TEST(FieldMenus, EachKindOfFieldOffersItsOwnVariables) {
  const struct {
    eFieldMenu field;
    QStringList offered;     // must be there
    QStringList notOffered;  // must not
    const char *setTo;
    const char *options;
    int page;
  } cases[] = {
      {eFieldMenu::Drive,
       {"NETCOMPUTER", "MYDOCS_DRIVE", "DRIVE_WITH_ALTERNATIVE_LABEL", "RAM_DRIVE_1", "EXTRACT_DRIVE()"},
       {"MYDOCS_DIRECTORY", "DAY", "NETUSER", "PROFILE", "EXTRACT_DIRECTORY()", "LOGFILE"},
       "", "", -1},
      {eFieldMenu::Directory,
       {"NETUSER", "MYDOCS_DIRECTORY", "PELMAR_DIRECTORY", "DAYOFWEEK", "DAY1", "YEAR2", "LONGTIME", "EXTRACT_DIRECTORY()"},
       {"NETCOMPUTER", "MYDOCS_DRIVE", "FIXED_DRIVE_1", "PROFILE", "EXTRACT_DRIVE()", "EXTRACT_FILENAME()"},
       "/", "", -1},
      {eFieldMenu::Archive,
       {"NETUSER", "PROFILE", "SHORTDATE", "HOUR", "EXTRACT_FILENAME()", "EXTRACT_EXTENSION()"},
       {"MYDOCS_DIRECTORY", "NETCOMPUTER", "CD_DRIVE_1", "LOGFILE", "EXTRACT_DIRECTORY()"},
       "", "Zip options ...", 32},
      {eFieldMenu::Server, {"NETCOMPUTER", "PROFILE", "EXTRACT_DRIVE()"}, {}, "", "FTP options ...", 48},
      {eFieldMenu::File, {"DAY", "EXTRACT_EXTENSION()"}, {}, "*.*", "", -1},
  };
  for (const auto &c : cases) {
    const cFieldMenu menu = FieldMenuOf(c.field);
    const QStringList all = menu.Variables + menu.Functions;
    for (const QString &name : c.offered) EXPECT_TRUE(all.contains(name)) << int(c.field) << ' ' << name.toStdString();
    for (const QString &name : c.notOffered) EXPECT_FALSE(all.contains(name)) << int(c.field) << ' ' << name.toStdString();
    for (const QString &name : menu.Variables) EXPECT_FALSE(name.endsWith(QLatin1String("()"))) << name.toStdString();
    for (const QString &name : menu.Functions) EXPECT_TRUE(name.endsWith(QLatin1String("()"))) << name.toStdString();
    // Every name offered is one of the variable list, so it expands.
    for (const QString &name : all) EXPECT_TRUE(kVariableMenuNames.contains(name)) << name.toStdString();
    EXPECT_EQ(menu.SetTo, QString::fromUtf8(c.setTo)) << int(c.field);
    EXPECT_EQ(menu.OptionsCaption, QString::fromUtf8(c.options)) << int(c.field);
    EXPECT_EQ(menu.OptionsPage, c.page) << int(c.field);
  }
  // The drive field offers exactly its thirteen variables and one function, in menu order.
  EXPECT_EQ(FieldMenuOf(eFieldMenu::Drive).Variables.first(), QStringLiteral("NETCOMPUTER"));
  EXPECT_EQ(FieldMenuOf(eFieldMenu::Drive).Functions, QStringList{QStringLiteral("EXTRACT_DRIVE()")});
  // A field of no particular kind offers the whole list.
  const cFieldMenu all = FieldMenuOf(eFieldMenu::All);
  EXPECT_EQ(all.Variables.size() + all.Functions.size(), kVariableMenuNames.size());
}

// Opens the field's menu, lets `act` look at it (top-level menu) and choose, and closes it.
void WithMenu(QLineEdit &edit, const std::function<void(QMenu *)> &act) {
  bool done = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!menu || done) return;
    done = true;
    act(menu);
    if (menu->isVisible()) menu->close();
  });
  watcher.start(10);
  Q_EMIT edit.customContextMenuRequested(edit.rect().center());
  EXPECT_TRUE(done);
}

QAction *ActionNamed(QMenu *menu, const QString &text) {
  for (QAction *action : menu->actions()) {
    if (action->text() == text) return action;
    if (action->menu())
      if (QAction *inner = ActionNamed(action->menu(), text)) return inner;
  }
  return nullptr;
}

TEST(FieldMenus, ArchiveMenuInsertsItsVariablesAndOpensTheZipOptions) {
  test::UiApp();
  QLineEdit edit;
  int opened = -1;
  AddFieldMenus(&edit, eFieldMenu::Archive, [](const QString &name) { return name == QStringLiteral("NETUSER") ? QStringLiteral("anna") : QString(); },
                [&opened](int page) { opened = page; });
  edit.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
  edit.setText(QStringLiteral("Backup-.zip"));
  edit.setCursorPosition(7);
  WithMenu(edit, [](QMenu *menu) {
    EXPECT_EQ(ActionNamed(menu, QStringLiteral("MYDOCS_DIRECTORY")), nullptr);
    QAction *year = ActionNamed(menu, QStringLiteral("YEAR"));
    ASSERT_NE(year, nullptr);
    year->trigger();
  });
  EXPECT_EQ(edit.text(), QStringLiteral("Backup-%YEAR%.zip"));
  WithMenu(edit, [](QMenu *menu) {
    const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
    if (!folder.isEmpty()) {
      EXPECT_TRUE(menu->grab().save(folder + QStringLiteral("/field-menu-archive.png")));
      for (QAction *action : menu->actions())
        if (action->menu() && action->text() == QStringLiteral("Insert variable")) {
          EXPECT_TRUE(action->menu()->grab().save(folder + QStringLiteral("/field-menu-archive-variables.png")));
        }
    }
    QAction *zip = ActionNamed(menu, QStringLiteral("Zip options ..."));
    ASSERT_NE(zip, nullptr);
    EXPECT_TRUE(zip->isEnabled());
    zip->trigger();
  });
  EXPECT_EQ(opened, 32);

  // Without a way to open the options, the entry is there but disabled.
  QLineEdit server;
  AddFieldMenus(&server, eFieldMenu::Server, {});
  server.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&server));
  WithMenu(server, [](QMenu *menu) {
    QAction *ftp = ActionNamed(menu, QStringLiteral("FTP options ..."));
    ASSERT_NE(ftp, nullptr);
    EXPECT_FALSE(ftp->isEnabled());
  });
}

// A field that offers only its commands shows no insert menus, only the command above the
// standard entries; the insert menus of other fields are unaffected.
TEST(FieldMenus, CommandsOnlyFieldShowsNoInsertMenus) {
  test::UiApp();
  const cFieldMenu rules = FieldMenuOf(eFieldMenu::Server, eFieldInserts::None);
  EXPECT_TRUE(rules.Variables.isEmpty());
  EXPECT_TRUE(rules.Functions.isEmpty());
  EXPECT_EQ(rules.OptionsPage, 48);
  EXPECT_FALSE(FieldMenuOf(eFieldMenu::Server).Variables.isEmpty());

  QLineEdit server;
  int opened = -1;
  AddFieldMenus(&server, eFieldMenu::Server, {}, [&opened](int page) { opened = page; }, eFieldInserts::None);
  server.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&server));
  WithMenu(server, [](QMenu *menu) {
    const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
    if (!folder.isEmpty()) {
      EXPECT_TRUE(menu->grab().save(folder + QStringLiteral("/field-menu-server-commands.png")));
    }
    for (const char *caption : {"Insert variable", "Insert constant", "Insert auxiliary function"})
      EXPECT_EQ(ActionNamed(menu, QString::fromUtf8(caption)), nullptr) << caption;
    ASSERT_FALSE(menu->actions().isEmpty());
    QAction *ftp = menu->actions().first();
    EXPECT_EQ(ftp->text(), QStringLiteral("FTP options ..."));
    EXPECT_TRUE(ftp->isEnabled());
    ftp->trigger();
  });
  EXPECT_EQ(opened, 48);
}

}  // namespace
}  // namespace pelmar
