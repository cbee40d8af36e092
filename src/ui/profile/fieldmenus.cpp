/*
 * Decides, for each kind of field, which variables, functions and commands its right-click menu
 * offers (FieldMenuOf). AddFieldMenus then builds that menu around the line edit's standard menu.
 * The rules are computed once per field and captured by value. Each right-click builds a new
 * QMenu, inserts the submenus and commands before the first standard entry, runs it and deletes
 * it.
 */
#include "ui/profile/fieldmenus.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include "settings/variables.h"
#include "ui/log/variablemenu.h"

namespace pelmar {
namespace {

// A function-local static list, built on first use and shared by the directory and archive menus.
const QStringList &DateTimeNames() {
  static const QStringList names{
      QStringLiteral("DAYOFWEEK"), QStringLiteral("SHORTDAYOFWEEK"), QStringLiteral("DAY"),      QStringLiteral("DAY1"),
      QStringLiteral("MONTH"),     QStringLiteral("MONTH1"),         QStringLiteral("LONGMONTH"), QStringLiteral("SHORTMONTH"),
      QStringLiteral("YEAR"),      QStringLiteral("YEAR2"),          QStringLiteral("SHORTDATE"), QStringLiteral("LONGDATE"),
      QStringLiteral("HOUR"),      QStringLiteral("MINUTE"),         QStringLiteral("SECOND"),    QStringLiteral("SHORTTIME"),
      QStringLiteral("LONGTIME")};
  return names;
}

void SplitAll(cFieldMenu &menu) {
  // A name ending in "()" goes to Functions and any other name to Variables; the list's order is
  // kept in both.
  for (const QString &name : kVariableMenuNames) {
    if (name.endsWith(QLatin1String("()")))
      menu.Functions << name;
    else
      menu.Variables << name;
  }
}

}  // namespace

cFieldMenu FieldMenuOf(eFieldMenu field, eFieldInserts inserts, const QString &root) {
  cFieldMenu menu;
  switch (field) {
    case eFieldMenu::Drive:
      menu.Variables = {QStringLiteral("NETCOMPUTER"),       QStringLiteral("MYDOCS_DRIVE"),
                        QStringLiteral("DESKTOP_DRIVE"),     QStringLiteral("WIN_DRIVE"),
                        QStringLiteral("PROGRAMS_DRIVE"),    QStringLiteral("PELMAR_DRIVE"),
                        QStringLiteral("DRIVE_WITH_LABEL"),  QStringLiteral("DRIVE_WITH_ALTERNATIVE_LABEL"),
                        QStringLiteral("FIXED_DRIVE_1"),     QStringLiteral("REMOVABLE_DRIVE_1"),
                        QStringLiteral("NETWORK_DRIVE_1"),   QStringLiteral("CD_DRIVE_1"),
                        QStringLiteral("RAM_DRIVE_1")};
      menu.Functions = {QStringLiteral("EXTRACT_DRIVE()")};
      break;
    case eFieldMenu::Directory:
      menu.Variables = {QStringLiteral("NETUSER"),         QStringLiteral("MYDOCS_DIRECTORY"),
                        QStringLiteral("DESKTOP_DIRECTORY"), QStringLiteral("WIN_DIRECTORY"),
                        QStringLiteral("PROGRAMS_DIRECTORY"), QStringLiteral("PELMAR_DIRECTORY")};
      menu.Variables << DateTimeNames();
      menu.Functions = {QStringLiteral("EXTRACT_DIRECTORY()")};
      // Directory fields get a "Set to" entry with the caller's root, "/" by default.
      menu.SetTo = root;
      break;
    case eFieldMenu::Archive:
      menu.Variables = {QStringLiteral("NETUSER"), QStringLiteral("PROFILE")};
      menu.Variables << DateTimeNames();
      menu.Functions = {QStringLiteral("EXTRACT_FILENAME()"), QStringLiteral("EXTRACT_EXTENSION()")};
      menu.OptionsCaption = QStringLiteral("Zip options ...");
      menu.OptionsPage = 32;
      break;
    case eFieldMenu::Server:
      SplitAll(menu);
      menu.OptionsCaption = QStringLiteral("FTP options ...");
      menu.OptionsPage = 48;
      break;
    case eFieldMenu::File:
      SplitAll(menu);
      menu.SetTo = QStringLiteral("*.*");
      break;
    case eFieldMenu::All:
      SplitAll(menu);
      break;
  }
  // Only the insert lists are cleared; SetTo and the options entry remain, so a server field with
  // None still offers "FTP options ...".
  if (inserts == eFieldInserts::None) {
    menu.Variables.clear();
    menu.Functions.clear();
  }
  return menu;
}

void AddFieldMenus(QLineEdit *edit, eFieldMenu field, std::function<QString(const QString &)> value,
                   std::function<void(int page)> openOptions, eFieldInserts inserts) {
  const cFieldMenu rules = FieldMenuOf(field, inserts);
  // The custom policy replaces the default context menu with the handler below.
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  edit->setToolTip(QStringLiteral("Right-click for commands"));
  QObject::connect(edit, &QLineEdit::customContextMenuRequested, edit, [edit, value, openOptions, rules](const QPoint &at) {
    QMenu *menu = edit->createStandardContextMenu();
    // All added entries go before this first standard action; with no standard actions it is null
    // and they are appended.
    QAction *first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    // The kind tells VariableInsertion which menu was used: 0 variable, 1 constant, 2 function.
    auto insert = [edit, value](int kind, const QString &name) {
      const cInsertion insertion = VariableInsertion(kind, name, value);
      const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
      edit->insert(insertion.Text);
      // The caret goes relative to where the insertion began: with start 4 and Caret 3 it ends at
      // 7.
      edit->setCursorPosition(start + insertion.Caret);
    };
    QMenu *variables = new QMenu(QStringLiteral("Insert variable"), menu);
    QMenu *constants = new QMenu(QStringLiteral("Insert constant"), menu);
    QMenu *functions = new QMenu(QStringLiteral("Insert auxiliary function"), menu);
    for (const QString &name : rules.Variables) {
      // Every name feeds both the variable and the constant menu, with different kinds.
      variables->addAction(name, edit, [insert, name] { insert(0, name); });
      constants->addAction(name, edit, [insert, name] { insert(1, name); });
    }
    for (const QString &name : rules.Functions) functions->addAction(name, edit, [insert, name] { insert(2, name); });
    for (QMenu *sub : {variables, constants, functions})
      if (!sub->isEmpty()) menu->insertMenu(first, sub);
    if (!rules.SetTo.isEmpty()) {
      QAction *set = new QAction(QStringLiteral("Set to ") + rules.SetTo, menu);
      // Replaces the whole text of the field.
      QObject::connect(set, &QAction::triggered, edit, [edit, text = rules.SetTo] { edit->setText(text); });
      menu->insertAction(first, set);
    }
    if (!rules.OptionsCaption.isEmpty()) {
      QAction *options = new QAction(rules.OptionsCaption, menu);
      // Without a callback the entry is shown disabled, and the lambda checks again before
      // calling.
      options->setEnabled(bool(openOptions));
      QObject::connect(options, &QAction::triggered, edit, [openOptions, page = rules.OptionsPage] {
        if (openOptions) openOptions(page);
      });
      menu->insertAction(first, options);
    }
    // Adds a separator only when there are standard entries and something was inserted above them.
    if (first && menu->actions().first() != first) menu->insertSeparator(first);
    menu->exec(edit->mapToGlobal(at));
    // Deleting the menu also deletes the submenus and actions that were created with it as parent.
    delete menu;
  });
}

}  // namespace pelmar
