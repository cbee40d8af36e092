/*
 * Builds Qt controls that are each tied to one named setting of the cParameters copy that a dialog
 * edits. Every factory method first looks the setting up, which also records it as bound. It then
 * creates the widget and stores a loader lambda that copies the setting into the widget. Next it
 * connects the widget's change signal so that each change writes back and calls Notify, and it
 * runs the loader once. Load reruns every loader with m_loading set, so the signals those loaders
 * fire never reach Changed. Number fields also parse their text with the locale and keep names
 * with unreadable text in m_invalid until corrected.
 */
#include "ui/options/settingbinder.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>

#include "settings/settingregistry.h"
#include "ui/options/optionsrules.h"

namespace pelmar {

namespace {

constexpr const char *kTypedLength = "typedLength";  // the field's own length, kept beside the shown one

}  // namespace

void ShowWholeText(QLineEdit *edit, const QString &text) {
  // setText would cut a longer text, and the cut text would be written back on OK.
  const QVariant typed = edit->property(kTypedLength);
  // The property is absent unless SetTypedLength ran on this edit, and then the limit is left
  // alone. Example: typed length 3 and a stored text of 5 characters raise the limit to 5 before
  // setText, so nothing is cut.
  if (typed.isValid()) edit->setMaxLength(std::max(typed.toInt(), int(text.size())));
  edit->setText(text);
}

void SetTypedLength(QLineEdit *edit, int length) {
  // The handler is connected only on the first call, so calling again with a new length updates
  // the property without stacking a second handler.
  const bool first = !edit->property(kTypedLength).isValid();
  edit->setProperty(kTypedLength, length);
  // The current text also counts, so a shorter new length never cuts what the field already shows.
  edit->setMaxLength(std::max(length, int(edit->text().size())));
  // Typing may shorten a longer stored text, never lengthen it.
  if (first)
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
      // After each user edit the limit drops to the larger of the typed length and the text now
      // shown. Example: typed length 3 and 5 shown characters; deleting one gives a limit of 4, so
      // the text can no longer grow back to 5.
      edit->setMaxLength(std::max(edit->property(kTypedLength).toInt(), int(text.size())));
    });
}

void MarkInvalid(QWidget *field, bool invalid) {
  // An empty style sheet and tooltip remove the mark, so calling this with false after a valid
  // entry restores the default look.
  field->setStyleSheet(invalid ? QStringLiteral("background-color: #ffb0b0; color: #000000;") : QString());
  field->setToolTip(invalid ? QStringLiteral("Please type a number.") : QString());
}

bool CopySettingsOfGroup(const cParameters &from, cParameters &to, int group) {
  bool changed = false;
  // Walks the whole registry and keeps only the entries of the requested group.
  for (const cSettingInfo &info : SettingRegistry()) {
    if (info.Group != eSettingGroup(group)) continue;
    const QVariant value = SettingValue(from, info);
    // Equal values are skipped, so the result is true only when at least one setting was actually
    // written.
    if (SettingValue(to, info) == value) continue;
    SetSettingValue(to, info, value);
    changed = true;
  }
  return changed;
}

cSettingBinder::cSettingBinder(cParameters &settings, QLocale locale, int group)
    : m_s(settings), m_locale(std::move(locale)), m_group(group) {}

// Every factory method and Claim go through here, which makes m_bound list each name once, in
// first-use order. The lambdas keep the returned reference, so the registry entry must outlive the
// controls.
const cSettingInfo &cSettingBinder::Info(const char *setting) {
  const cSettingInfo *info = FindSetting(QString::fromLatin1(setting), eSettingGroup(m_group));
  Q_ASSERT_X(info, "cSettingBinder", setting);
  // The contains check keeps a name from appearing twice when two controls (for example several
  // Flag boxes) share one setting.
  if (!m_bound.contains(info->Name)) m_bound << info->Name;
  return *info;
}

void cSettingBinder::Notify() {
  // Load sets m_loading, so changes caused by reloading the controls don't call Changed. Changed
  // may also be unset, in which case nothing is called.
  if (!m_loading && Changed) Changed();
}

void cSettingBinder::Load() {
  // Setting a control's value fires its change signal, which writes the same value back; the flag
  // only stops the Changed callback.
  m_loading = true;
  for (const auto &load : m_loaders) load();
  m_loading = false;
}

QCheckBox *cSettingBinder::Check(const char *setting, const QString &caption, QWidget *parent) {
  const cSettingInfo &info = Info(setting);
  auto *box = new QCheckBox(caption, parent);
  box->setObjectName(QString::fromLatin1(setting));
  // The loader is kept so that Load can run it again later; the call after the connect shows the
  // current value right away.
  m_loaders.push_back([this, box, &info] { box->setChecked(SettingValue(m_s, info).toBool()); });
  QObject::connect(box, &QCheckBox::toggled, box, [this, &info](bool on) {
    SetSettingValue(m_s, info, on);
    Notify();
  });
  m_loaders.back()();
  return box;
}

QCheckBox *cSettingBinder::Flag(const char *setting, int flag, const QString &caption, QWidget *parent) {
  const cSettingInfo &info = Info(setting);
  auto *box = new QCheckBox(caption, parent);
  box->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(setting)).arg(flag));
  // Only the given bit decides the box. Example: flag 4 and value 6 leave the box checked.
  m_loaders.push_back([this, box, &info, flag] { box->setChecked(SettingValue(m_s, info).toInt() & flag); });
  QObject::connect(box, &QCheckBox::toggled, box, [this, &info, flag](bool on) {
    const int value = SettingValue(m_s, info).toInt();
    // Only this bit is written and the other bits stay. Example: flag 4 turns value 3 into 7 when
    // checked, and 7 back into 3 when unchecked.
    SetSettingValue(m_s, info, on ? (value | flag) : (value & ~flag));
    Notify();
  });
  m_loaders.back()();
  return box;
}

QLineEdit *cSettingBinder::Text(const char *setting, bool secret, QWidget *parent) {
  const cSettingInfo &info = Info(setting);
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(setting));
  if (secret) edit->setEchoMode(QLineEdit::Password);
  m_loaders.push_back([this, edit, &info] { ShowWholeText(edit, SettingValue(m_s, info).toString()); });
  // textChanged also fires for setText from a loader, so reloading writes the shown text back;
  // during Load, Notify stays silent.
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this, &info](const QString &text) {
    SetSettingValue(m_s, info, text);
    Notify();
  });
  m_loaders.back()();
  return edit;
}

QLineEdit *cSettingBinder::Number(const char *setting, QWidget *parent) {
  // This overload requires the setting to have a row in the options number fields; the assert
  // fires in debug builds otherwise.
  const cNumberField *field = FindNumberField(QString::fromLatin1(setting));
  Q_ASSERT_X(field, "cSettingBinder::Number", setting);
  return Number(setting, *field, parent);
}

QLineEdit *cSettingBinder::Number(const char *setting, const cNumberField &field, QWidget *parent) {
  const cSettingInfo &info = Info(setting);
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(QString::fromLatin1(setting));
  SetTypedLength(edit, field.MaxDigits);
  edit->setAlignment(Qt::AlignRight);
  // ReloadNumber finds the field again by its object name in this list.
  m_numberEdits << edit;
  // Wide enough for the field's digits, never the width of a text field.
  edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QString(field.MaxDigits + 2, u'0')) + 12);
  // The value is formatted with the binder's locale, so the textChanged handler can read it back
  // with the same locale.
  m_loaders.push_back([this, edit, &info] { ShowWholeText(edit, m_locale.toString(SettingValue(m_s, info).toLongLong())); });
  QObject::connect(edit, &QLineEdit::textChanged, edit, [this, edit, &info, field](const QString &text) {
    // Text that is not a number in the field's range gives no value, so the setting keeps its last
    // valid number while the field stays red.
    const std::optional<std::int32_t> value = ReadNumberField(field, text, m_locale);
    MarkInvalid(edit, !value);
    if (value) {
      m_invalid.remove(info.Name);
      SetSettingValue(m_s, info, *value);
    } else {
      // The name stays in Invalid() until the text reads as a valid number, which removes it
      // above.
      m_invalid.insert(info.Name);
    }
    // Changed is called for invalid text too, so the dialog can react to the new Invalid() set.
    Notify();
  });
  m_loaders.back()();
  return edit;
}

void cSettingBinder::ReloadNumber(const char *setting) {
  const cSettingInfo *info = FindSetting(QString::fromLatin1(setting), eSettingGroup(m_group));
  // An unknown name is ignored without an assert, and unlike Info it does not add the name to
  // Bound().
  if (!info) return;
  for (QLineEdit *edit : std::as_const(m_numberEdits))
    if (edit->objectName() == QLatin1String(setting)) ShowWholeText(edit, m_locale.toString(SettingValue(m_s, *info).toLongLong()));
}

QComboBox *cSettingBinder::Choice(const char *setting, QWidget *parent) {
  const cChoiceList *list = FindChoiceList(QString::fromLatin1(setting));
  Q_ASSERT_X(list, "cSettingBinder::Choice", setting);
  QStringList entries;
  // The registry's values are expected to have at least as many entries as the list has rows,
  // because row numbers index them below.
  for (const char *entry : list->Entries) entries << QString::fromLatin1(entry);
  QComboBox *box = Choice(setting, entries, parent);
  // The values of the rows are the list's, not the row numbers.
  for (int row = 0; row < box->count(); ++row) box->setItemData(row, list->Values[std::size_t(row)]);
  // The inner Choice loaded using row numbers as data; after the row data is replaced with the
  // list's values, loading again selects the row whose value matches. Example: values {10, 20} and
  // stored 20 select row 1 only on this second load.
  m_loaders.back()();
  return box;
}

QComboBox *cSettingBinder::Choice(const char *setting, const QStringList &entries, QWidget *parent) {
  const cSettingInfo &info = Info(setting);
  auto *box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(setting));
  // Each row's data starts out as its row number, so the stored value 2 selects the third entry.
  for (int row = 0; row < entries.size(); ++row) box->addItem(entries[row], row);
  m_loaders.push_back([this, box, &info] {
    // A value the list does not offer shows no row and stays as it is.
    box->setCurrentIndex(box->findData(SettingValue(m_s, info).toInt()));
  });
  QObject::connect(box, &QComboBox::currentIndexChanged, box, [this, box, &info](int row) {
    // A row of -1 (no row shown) writes nothing, but Notify still runs.
    if (row >= 0) SetSettingValue(m_s, info, box->itemData(row).toInt());
    Notify();
  });
  m_loaders.back()();
  return box;
}

QButtonGroup *cSettingBinder::Radios(const char *setting, const QStringList &captions, QWidget *parent, int mask) {
  const cSettingInfo &info = Info(setting);
  auto *group = new QButtonGroup(parent);
  for (int value = 0; value < captions.size(); ++value) {
    auto *button = new QRadioButton(captions[value], parent);
    button->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(setting)).arg(value));
    group->addButton(button, value);
  }
  m_loaders.push_back([this, group, &info, mask] {
    // The mask limits which bits pick the button; the default of -1 uses the whole value. Example:
    // mask 3 and stored 6 check button 2.
    QAbstractButton *button = group->button(SettingValue(m_s, info).toInt() & mask);
    // A value with no button leaves every button as it was.
    if (button) button->setChecked(true);
  });
  QObject::connect(group, &QButtonGroup::idToggled, group, [this, &info, mask](int value, bool on) {
    // idToggled fires for the button turning off as well as for the one turning on, so only the
    // new choice writes.
    if (!on) return;
    const int old = SettingValue(m_s, info).toInt();
    // Bits outside the mask are kept. Example: mask 3, old 6, button 1 writes (6 & ~3) | 1 = 5.
    SetSettingValue(m_s, info, (old & ~mask) | (value & mask));
    Notify();
  });
  m_loaders.back()();
  return group;
}

QDateEdit *cSettingBinder::Date(const char *setting, QWidget *parent) {
  const cSettingInfo &info = Info(setting);
  // The setting stores a day count from this day. Day 0 shows this day, and day 2 shows the day
  // two days after it.
  static const QDate kDayZero(1899, 12, 30);
  auto *edit = new QDateEdit(parent);
  edit->setObjectName(QString::fromLatin1(setting));
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(m_locale.dateFormat(QLocale::ShortFormat));
  m_loaders.push_back([this, edit, &info] { edit->setDate(kDayZero.addDays(SettingValue(m_s, info).toInt())); });
  QObject::connect(edit, &QDateEdit::dateChanged, edit, [this, &info](const QDate &date) {
    // The day count is written as a 32-bit integer, the inverse of the loader's addDays.
    SetSettingValue(m_s, info, std::int32_t(kDayZero.daysTo(date)));
    Notify();
  });
  m_loaders.back()();
  return edit;
}

QSlider *cSettingBinder::Slider(const char *setting, int low, int high, QWidget *parent) {
  const cSettingInfo &info = Info(setting);
  auto *slider = new QSlider(Qt::Horizontal, parent);
  slider->setObjectName(QString::fromLatin1(setting));
  // The range is set before the first load, so the stored value is not clamped to the slider's
  // default range.
  slider->setRange(low, high);
  slider->setPageStep(1);
  slider->setTickPosition(QSlider::TicksBelow);
  m_loaders.push_back([this, slider, &info] { slider->setValue(SettingValue(m_s, info).toInt()); });
  QObject::connect(slider, &QSlider::valueChanged, slider, [this, &info](int value) {
    SetSettingValue(m_s, info, value);
    Notify();
  });
  m_loaders.back()();
  return slider;
}

}  // namespace pelmar
