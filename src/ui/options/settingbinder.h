// cSettingBinder: makes the controls of a settings dialog, each bound by name (settingregistry.h)
// to one setting of the copy that the dialog edits. A change in a control goes into the copy at
// once and calls Changed; Load() shows the copy's values again (after "Read", say).
//
// Number fields are line edits read with the locale (optionsrules.h ReadNumberField): a text
// that is not a number in the field's range leaves the setting alone, is drawn red and counts
// in Invalid() until it is corrected, so that OK can wait for it.
#pragma once

#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QSlider;
class QWidget;

namespace pelmar {

class cParameters;
struct cSettingInfo;
struct cNumberField;

class cSettingBinder {
 public:
  // Binds to `settings` (the dialog's copy); `locale` reads the numbers. `group` is the registry
  // group (eSettingGroup) of the names: the profile's settings by default.
  cSettingBinder(cParameters &settings, QLocale locale, int group = 0);

  cParameters &Settings() { return m_s; }

  // A check box for a bool setting.
  QCheckBox *Check(const char *setting, const QString &caption, QWidget *parent = nullptr);
  // A check box for one flag of an int setting (Attributes).
  QCheckBox *Flag(const char *setting, int flag, const QString &caption, QWidget *parent = nullptr);
  // A line edit for a string setting; `secret` masks it.
  QLineEdit *Text(const char *setting, bool secret = false, QWidget *parent = nullptr);
  // A number field (its row in OptionsNumberFields(), or `field` for a field of another dialog).
  QLineEdit *Number(const char *setting, QWidget *parent = nullptr);
  QLineEdit *Number(const char *setting, const cNumberField &field, QWidget *parent = nullptr);
  // A drop-down list for a setting with a choice list (optionsrules.h), or with entries that
  // are the values 0, 1, 2 ...
  QComboBox *Choice(const char *setting, QWidget *parent = nullptr);
  QComboBox *Choice(const char *setting, const QStringList &entries, QWidget *parent = nullptr);
  // Radio buttons for the values 0, 1, 2 ... of a setting, one per caption. `mask` limits the
  // bits the buttons decide (AgeMode keeps its flag 4).
  QButtonGroup *Radios(const char *setting, const QStringList &captions, QWidget *parent = nullptr,
                       int mask = -1);
  // A date field for a day number (days since 1899-12-30).
  QDateEdit *Date(const char *setting, QWidget *parent = nullptr);
  // A slider for an int setting.
  QSlider *Slider(const char *setting, int low, int high, QWidget *parent = nullptr);

  // Records a setting that a control of the dialog's own edits (the touch buttons, the key
  // page's boxes, the page shown), so that Bound() names it too.
  void Claim(const char *setting) { Info(setting); }

  // Shows the values of the copy in every control again.
  void Load();
  // The names of the settings that have a control.
  const QStringList &Bound() const { return m_bound; }
  // The settings whose number field holds no valid number now.
  const QSet<QString> &Invalid() const { return m_invalid; }
  // The text of a number field again from the setting (used when a rule changed the value).
  void ReloadNumber(const char *setting);

  // Called after every change that a control made.
  std::function<void()> Changed;

 private:
  const cSettingInfo &Info(const char *setting);
  void Notify();

  cParameters &m_s;
  QLocale m_locale;
  int m_group;
  QStringList m_bound;
  QSet<QString> m_invalid;
  std::vector<std::function<void()>> m_loaders;
  QList<QLineEdit *> m_numberEdits;
  bool m_loading = false;
};

// Copies every setting of a registry group (eSettingGroup) from `from` into `to`; returns whether
// any differed.
bool CopySettingsOfGroup(const cParameters &from, cParameters &to, int group);

// Marks a field as holding no valid value (red) or clears the mark.
void MarkInvalid(QWidget *field, bool invalid);

// Limits what is typed into a field to `length` characters. A longer text the binder shows from
// the settings is shown whole and may be shortened by typing, but not lengthened.
void SetTypedLength(QLineEdit *edit, int length);
// Shows `text` in a field limited by SetTypedLength whole, however long: the length limits what is
// typed, not what is stored.
void ShowWholeText(QLineEdit *edit, const QString &text);

}  // namespace pelmar
