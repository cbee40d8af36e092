/*
 * VariableInsertion builds the text each menu choice inserts, and AddVariableMenus wires it into a
 * line edit's context menu. Each right-click builds a fresh menu from the standard entries, adds
 * the three submenus and an optional "Set to" item, runs the menu and then deletes it.
 */
#include "ui/log/variablemenu.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include "settings/variables.h"

namespace pelmar {

cInsertion VariableInsertion(int kind, const QString &name, const std::function<QString(const QString &)> &value) {
  switch (kind) {
    case 1: {
      // A constant with no value callback inserts nothing and leaves the caret in place.
      const QString text = value ? value(name) : QString();
      return {text, int(text.size())};
    }
    case 2: {
      QString bare = name;
      if (bare.endsWith(QLatin1String("()"))) bare.chop(2);
      const QString text = u'%' + bare + QStringLiteral("()%");
      // Placing the caret two short of the end puts it between the parentheses: "Sum" gives
      // "%Sum()%" (7 characters) with the caret at 5, just before ')'.
      return {text, int(text.size()) - 2};
    }
    default: {
      const QString text = u'%' + name + u'%';
      return {text, int(text.size())};
    }
  }
}

void AddVariableMenus(QLineEdit *edit, std::function<QString(const QString &)> value, const QString &setTo) {
  edit->setContextMenuPolicy(Qt::CustomContextMenu);
  edit->setToolTip(QStringLiteral("Right-click for commands"));
  QObject::connect(edit, &QLineEdit::customContextMenuRequested, edit, [edit, value, setTo](const QPoint &at) {
    QMenu *menu = edit->createStandardContextMenu();
    QAction *first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    QMenu *variables = new QMenu(QStringLiteral("Insert variable"), menu);
    QMenu *constants = new QMenu(QStringLiteral("Insert constant"), menu);
    QMenu *functions = new QMenu(QStringLiteral("Insert auxiliary function"), menu);
    auto insert = [edit, value](int kind, const QString &name) {
      const cInsertion insertion = VariableInsertion(kind, name, value);
      // The insert replaces any selection, so the caret is measured from where the selection
      // began.
      const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
      edit->insert(insertion.Text);
      edit->setCursorPosition(start + insertion.Caret);
    };
    for (const QString &name : kVariableMenuNames) {
      // Names ending in "()" go only to the function menu; every other name goes to both the
      // variable menu and the constant menu.
      if (name.endsWith(QLatin1String("()"))) {
        functions->addAction(name, edit, [insert, name] { insert(2, name); });
      } else {
        variables->addAction(name, edit, [insert, name] { insert(0, name); });
        constants->addAction(name, edit, [insert, name] { insert(1, name); });
      }
    }
    menu->insertMenu(first, variables);
    menu->insertMenu(first, constants);
    menu->insertMenu(first, functions);
    // With a null first action the submenus are appended to an empty menu, where no separator is
    // needed.
    if (first) menu->insertSeparator(first);
    if (!setTo.isEmpty()) {
      QAction *set = new QAction(QStringLiteral("Set to ") + setTo, menu);
      QObject::connect(set, &QAction::triggered, edit, [edit, setTo] { edit->setText(setTo); });
      menu->insertAction(menu->actions().isEmpty() ? nullptr : menu->actions().first(), set);
    }
    menu->exec(edit->mapToGlobal(at));
    // The submenus and the "Set to" action are children of menu, so this one delete frees them
    // too.
    delete menu;
  });
}

}  // namespace pelmar
