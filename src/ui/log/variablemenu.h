// The insert menus of a text field (right click): "Insert variable", "Insert constant" and
// "Insert auxiliary function", built from the variable list. A variable item inserts the name
// in percent signs at the caret, a constant item the variable's current value, a function item
// "%NAME()%" with the caret between the parentheses.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;

namespace pelmar {

// The text a menu item inserts and where the caret goes after it (relative to the start of the
// inserted text). `kind`: 0 variable, 1 constant, 2 function. `value` gives a constant's value.
struct cInsertion {
  QString Text;
  int Caret = 0;
};
cInsertion VariableInsertion(int kind, const QString &name, const std::function<QString(const QString &)> &value);

// Gives `edit` the context menu with the three insert menus above its standard entries.
// `value` is asked for a constant's value when its item is chosen. With `setTo` the menu also
// has "Set to " + setTo, which puts exactly that text into the field.
void AddVariableMenus(QLineEdit *edit, std::function<QString(const QString &)> value, const QString &setTo = {});

}  // namespace pelmar
