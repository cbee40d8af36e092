/*
 * Supplies each express destination field with the names it can insert and puts them, with the
 * field's extra commands, on the line edit's context menu. ExpressInsertNames picks the names for
 * a field. AddExpressInsertMenus rebuilds the whole menu on every right-click from those names,
 * sorting them into submenus by whether they end in "()". A chosen name goes to VariableInsertion,
 * which gives the text to insert and where the caret ends up.
 */
#include "ui/express/expressinsertmenus.h"

#include <QLineEdit>
#include <QMenu>

#include "ui/log/variablemenu.h"

namespace pelmar {

namespace {

// Shared tail of the directory and archive lists, so both offer the same date and time names in
// the same order.
QStringList DateAndTimeNames() {
  return {QStringLiteral("DAYOFWEEK"), QStringLiteral("SHORTDAYOFWEEK"), QStringLiteral("DAY"),
          QStringLiteral("DAY1"),      QStringLiteral("MONTH"),          QStringLiteral("MONTH1"),
          QStringLiteral("LONGMONTH"), QStringLiteral("SHORTMONTH"),     QStringLiteral("YEAR"),
          QStringLiteral("YEAR2"),     QStringLiteral("SHORTDATE"),      QStringLiteral("LONGDATE"),
          QStringLiteral("HOUR"),      QStringLiteral("MINUTE"),         QStringLiteral("SECOND"),
          QStringLiteral("SHORTTIME"), QStringLiteral("LONGTIME")};
}

}  // namespace

QStringList ExpressInsertNames(eExpressField field) {
  switch (field) {
    case eExpressField::Drive:
      return {QStringLiteral("NETCOMPUTER"),      QStringLiteral("MYDOCS_DRIVE"),
              QStringLiteral("DESKTOP_DRIVE"),    QStringLiteral("WIN_DRIVE"),
              QStringLiteral("PROGRAMS_DRIVE"),   QStringLiteral("PELMAR_DRIVE"),
              QStringLiteral("DRIVE_WITH_LABEL"), QStringLiteral("DRIVE_WITH_ALTERNATIVE_LABEL"),
              QStringLiteral("FIXED_DRIVE_1"),    QStringLiteral("REMOVABLE_DRIVE_1"),
              QStringLiteral("NETWORK_DRIVE_1"),  QStringLiteral("CD_DRIVE_1"),
              QStringLiteral("RAM_DRIVE_1"),      QStringLiteral("EXTRACT_DRIVE()")};
    case eExpressField::Directory: {
      QStringList names{QStringLiteral("NETUSER"),           QStringLiteral("MYDOCS_DIRECTORY"),
                        QStringLiteral("DESKTOP_DIRECTORY"), QStringLiteral("WIN_DIRECTORY"),
                        QStringLiteral("PROGRAMS_DIRECTORY"), QStringLiteral("PELMAR_DIRECTORY")};
      names << DateAndTimeNames() << QStringLiteral("EXTRACT_DIRECTORY()");
      return names;
    }
    case eExpressField::Archive: {
      QStringList names{QStringLiteral("NETUSER"), QStringLiteral("PROFILE")};
      names << DateAndTimeNames() << QStringLiteral("EXTRACT_FILENAME()") << QStringLiteral("EXTRACT_EXTENSION()");
      return names;
    }
    // The server field has no names; leaving the switch also covers values outside the enum, and
    // both give an empty list.
    case eExpressField::Server: break;
  }
  return {};
}

void AddExpressInsertMenus(QLineEdit *edit, eExpressField field, std::function<QString(const QString &)> value,
                           QList<cFieldCommand> commands) {
  // Without the custom policy the line edit would show its own menu, and the signal below would
  // never fire.
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(edit, &QLineEdit::customContextMenuRequested, edit, [edit, field, value, commands](const QPoint &at) {
    QMenu *menu = edit->createStandardContextMenu();
    // The insert submenus go before this action so that they sit above the standard entries; with
    // an empty standard menu it is null, and insertMenu then appends.
    QAction *first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    auto insert = [edit, value](int kind, const QString &name) {
      const cInsertion insertion = VariableInsertion(kind, name, value);
      // The start is read before insert() because inserting replaces the selection and moves the
      // cursor; Caret counts from that start, so inserting at 4 with Caret 3 leaves the cursor at
      // 7.
      const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
      edit->insert(insertion.Text);
      edit->setCursorPosition(start + insertion.Caret);
    };
    auto *variables = new QMenu(QStringLiteral("Insert variable"), menu);
    auto *constants = new QMenu(QStringLiteral("Insert constant"), menu);
    auto *functions = new QMenu(QStringLiteral("Insert auxiliary function"), menu);
    for (const QString &name : ExpressInsertNames(field)) {
      // A name ending in "()" goes only to the function menu, with kind 2; every other name goes
      // to both the variable menu (0) and the constant menu (1).
      if (name.endsWith(QLatin1String("()"))) {
        functions->addAction(name, edit, [insert, name] { insert(2, name); });
      } else {
        variables->addAction(name, edit, [insert, name] { insert(0, name); });
        constants->addAction(name, edit, [insert, name] { insert(1, name); });
      }
    }
    for (QMenu *sub : {variables, constants, functions})
      if (!sub->isEmpty()) menu->insertMenu(first, sub);
    // The separator between the submenus and the standard entries is added only when there is a
    // standard entry and the variable submenu was filled.
    if (first && !variables->isEmpty()) menu->insertSeparator(first);
    if (!commands.isEmpty()) menu->addSeparator();
    for (const cFieldCommand &command : commands) {
      QAction *action = menu->addAction(command.Text);
      // A command without a Run function is shown disabled; the connection still tests it, so an
      // empty function is never called.
      action->setEnabled(bool(command.Run));
      QObject::connect(action, &QAction::triggered, edit, [run = command.Run] {
        if (run) run();
      });
    }
    menu->exec(edit->mapToGlobal(at));
    // The menu is built anew on each request and is the parent of the submenus, so deleting it
    // after the blocking exec frees everything built above.
    delete menu;
  });
}

}  // namespace pelmar
