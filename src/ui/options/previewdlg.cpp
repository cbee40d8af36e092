/*
 * Shows a dialog that edits the preview settings on a private copy of the parameters and draws a
 * sample list after each change. A cSettingBinder bound to that copy builds the check boxes and
 * the font size field for the Preview group. The colour buttons and the font box are claimed from
 * the binder and write the copy directly. OK enables only while the binder reports no invalid
 * field, and accept copies the whole Preview group back to the caller's parameters. ShowColors and
 * DrawSample both read the copy, so they run after every edit and once when the dialog is built.
 */
#include "ui/options/previewdlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "settings/parameters.h"
#include "settings/settingregistry.h"
#include "ui/options/settingbinder.h"
#include "ui/options/settingsdialogrules.h"

namespace pelmar {

namespace {

// The Preview group as an int, the form that both the binder and CopySettingsOfGroup take.
constexpr int kPreviewGroup = int(eSettingGroup::Preview);

// One row of the Colors group: its label, the setting of its System check box, and the colour
// setting, which also becomes the button's object name.
struct cColorRow {
  const char *Caption, *System, *Color;
};
const cColorRow kColorRows[] = {
    {"Odd blocks:", "Block1System", "Block1Color"}, {"Even blocks:", "Block2System", "Block2Color"},
    {"Forward:", "ForwardSystem", "ForwardColor"},  {"Skip:", "SkipSystem", "SkipColor"},
    {"Delete:", "DeleteSystem", "DeleteColor"},     {"Backward:", "BackwardSystem", "BackwardColor"},
};

// Returns a reference to the int32 colour field inside p, so writes go straight into that copy;
// setting must name a registered Preview setting because the lookup result is dereferenced as it
// is.
std::int32_t &ColorField(cParameters &p, const char *setting) {
  return *SettingField<std::int32_t>(p, *FindSetting(QString::fromLatin1(setting), eSettingGroup::Preview));
}

}  // namespace

// m_e is a separate copy and the binder edits only it, so the caller's parameters stay unchanged
// until accept.
TPreviewDlg::TPreviewDlg(cParameters &parameters, QWidget *parent)
    : QDialog(parent), m_p(parameters), m_e(std::make_unique<cParameters>(parameters)),
      m_binder(std::make_unique<cSettingBinder>(*m_e, parameters.Locale, kPreviewGroup)) {
  setObjectName(QStringLiteral("PreviewDlg"));
  setWindowTitle(QStringLiteral("Preview"));
  // A cancelled dialog returns an invalid colour, which the click handler ignores.
  ChooseColor = [this](const QColor &current) { return QColorDialog::getColor(current, this); };
  cSettingBinder &b = *m_binder;
  cPreviewParameters &v = m_e->PreviewParameters;

  auto *display = new QGroupBox(QStringLiteral(" Display "));
  auto *displayLayout = new QVBoxLayout(display);
  displayLayout->addWidget(b.Check("OpenFolders", QStringLiteral("Show folders open"), display));
  displayLayout->addWidget(b.Check("OneLine", QStringLiteral("One-line file entries"), display));
  displayLayout->addWidget(b.Check("ForcePaths", QStringLiteral("Always show paths"), display));
  auto *filters = new QGroupBox(QStringLiteral(" Show only "));
  auto *filterLayout = new QGridLayout(filters);
  const char *filterNames[][2] = {{"FilterDoubleModifications", "Double modifications"},
                                  {"FilterSizeDifferences", "Size differences"},
                                  {"FilterDifferentProperties", "Different properties"},
                                  {"FilterPathTooLong", "Path too long"},
                                  {"FilterForward", "Forward"},
                                  {"FilterSkip", "Skip"},
                                  {"FilterDelete", "Delete"},
                                  {"FilterBackward", "Backward"}};
  // Fills a 4 by 2 grid down the columns: i = 5 goes to row 1, column 1.
  for (int i = 0; i < 8; ++i)
    filterLayout->addWidget(b.Check(filterNames[i][0], QString::fromLatin1(filterNames[i][1]), filters), i % 4, i / 4);

  auto *colors = new QGroupBox(QStringLiteral(" Colors "));
  auto *colorLayout = new QGridLayout(colors);
  int row = 0;
  for (const cColorRow &c : kColorRows) {
    colorLayout->addWidget(new QLabel(QString::fromLatin1(c.Caption), colors), row, 0);
    colorLayout->addWidget(b.Check(c.System, QStringLiteral("System"), colors), row, 1);
    auto *button = new QPushButton(colors);
    button->setObjectName(QString::fromLatin1(c.Color));
    button->setMinimumWidth(80);
    // The button edits this setting itself through ColorField instead of through a binder control.
    b.Claim(c.Color);
    // The pointer comes from the static kColorRows table, so the lambda can keep it for the
    // dialog's lifetime.
    const char *setting = c.Color;
    // Starts the picker from the stored colour and writes back only a valid choice. It then
    // repaints the buttons and the sample.
    connect(button, &QPushButton::clicked, this, [this, setting] {
      const QColor chosen = ChooseColor(ColorOfStored(ColorField(*m_e, setting)));
      if (!chosen.isValid()) return;
      ColorField(*m_e, setting) = StoredOfColor(chosen);
      ShowColors();
      DrawSample();
    });
    // ShowColors walks this list and finds each button's setting from its object name.
    m_colorBtns << button;
    colorLayout->addWidget(button, row++, 2);
  }

  auto *font = new QGroupBox(QStringLiteral(" Font "));
  auto *fontLayout = new QHBoxLayout(font);
  m_font = new QFontComboBox(font);
  m_font->setObjectName(QStringLiteral("FontName"));
  // Set before the signal is connected, so this first value does not call the handler.
  m_font->setCurrentFont(QFont(v.FontName));
  b.Claim("FontName");
  connect(m_font, &QFontComboBox::currentFontChanged, this, [this](const QFont &chosen) {
    m_e->PreviewParameters.FontName = chosen.family();
    DrawSample();
  });
  fontLayout->addWidget(m_font, 1);
  fontLayout->addWidget(b.Number("FontSize", PreviewFontSizeField(), font));
  fontLayout->addWidget(new QLabel(QStringLiteral("points"), font));

  m_sample = new QListWidget;
  m_sample->setObjectName(QStringLiteral("Sample"));
  m_sample->setSelectionMode(QAbstractItemView::NoSelection);
  m_sample->setFocusPolicy(Qt::NoFocus);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
  connect(buttons, &QDialogButtonBox::accepted, this, &TPreviewDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
    if (ShowHelp) ShowHelp();
  });
  // Runs on every binder change: OK stays disabled while any field is invalid, and the sample is
  // redrawn.
  b.Changed = [this, buttons] {
    buttons->button(QDialogButtonBox::Ok)->setEnabled(m_binder->Invalid().isEmpty());
    DrawSample();
  };

  auto *left = new QVBoxLayout;
  left->addWidget(display);
  left->addWidget(filters);
  left->addWidget(font);
  left->addStretch();
  auto *right = new QVBoxLayout;
  right->addWidget(colors);
  right->addWidget(new QLabel(QStringLiteral("Sample:")));
  right->addWidget(m_sample, 1);
  auto *top = new QHBoxLayout;
  top->addLayout(left);
  top->addLayout(right, 1);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(buttons);
  // Runs only now, because DrawSample needs m_sample, which is built above.
  ShowColors();
  DrawSample();
}

TPreviewDlg::~TPreviewDlg() = default;

// Finds the button by object name, which is the colour setting's name.
QPushButton *TPreviewDlg::ColorBtn(const QString &setting) const { return findChild<QPushButton *>(setting); }

void TPreviewDlg::ShowColors() {
  for (QPushButton *button : std::as_const(m_colorBtns)) {
    // The button text switches to white when the colour's lightness is below 128, so a colour with
    // lightness 40 gets white text.
    const QColor color = ColorOfStored(ColorField(*m_e, button->objectName().toLatin1().constData()));
    button->setText(color.name());
    button->setStyleSheet(QStringLiteral("background-color: %1; color: %2;")
                              .arg(color.name(), color.lightness() < 128 ? QStringLiteral("#ffffff")
                                                                         : QStringLiteral("#000000")));
  }
}

// Rebuilds the whole list from the copy each time instead of updating items in place.
void TPreviewDlg::DrawSample() {
  const cPreviewParameters &v = m_e->PreviewParameters;
  const QPalette palette = m_sample->palette();
  // Each colour is chosen from its System switch, its stored value and a palette colour of the
  // sample widget.
  const QColor blocks[] = {PreviewColor(v.Block1System, v.Block1Color, palette.color(QPalette::Base)),
                           PreviewColor(v.Block2System, v.Block2Color, palette.color(QPalette::Window))};
  const struct {
    const char *text;
    QColor color;
  } rows[] = {
      {"Forward    report.odt", PreviewColor(v.ForwardSystem, v.ForwardColor, palette.color(QPalette::Text))},
      {"Skip       notes.txt", PreviewColor(v.SkipSystem, v.SkipColor, palette.color(QPalette::PlaceholderText))},
      {"Delete     old.bak", PreviewColor(v.DeleteSystem, v.DeleteColor, palette.color(QPalette::PlaceholderText))},
      {"Backward   photo.jpg", PreviewColor(v.BackwardSystem, v.BackwardColor, palette.color(QPalette::Text))},
  };
  QFont font(v.FontName);
  // Keeps the size in 1..99: 0 becomes 1 and 150 becomes 99.
  font.setPointSize(std::clamp(v.FontSize, 1, 99));
  m_sample->clear();
  int block = 0;
  // The two folder blocks alternate backgrounds: the first uses blocks[0], the second blocks[1].
  for (const char *folder : {"/home/anna/Documents/", "/home/anna/Pictures/"}) {
    auto *heading = new QListWidgetItem(QString::fromLatin1(folder), m_sample);
    heading->setFont(font);
    heading->setBackground(blocks[block % 2]);
    for (const auto &r : rows) {
      auto *item = new QListWidgetItem(QStringLiteral("    ") + QString::fromLatin1(r.text), m_sample);
      item->setFont(font);
      item->setForeground(r.color);
      item->setBackground(blocks[block % 2]);
      // Without one-line entries, each entry gets a second line with the same colours.
      if (!v.OneLine) {
        auto *second = new QListWidgetItem(QStringLiteral("        12 kB   2026-12-13 09:00"), m_sample);
        second->setFont(font);
        second->setForeground(r.color);
        second->setBackground(blocks[block % 2]);
      }
    }
    ++block;
  }
}

void TPreviewDlg::accept() {
  // OK is refused while the binder reports an invalid field, and the dialog stays open.
  if (!m_binder->Invalid().isEmpty()) return;
  // Modified is only ever set here, never cleared, so an OK with nothing changed leaves the flag
  // as it was.
  if (CopySettingsOfGroup(*m_e, m_p, kPreviewGroup)) m_p.Modified = true;
  QDialog::accept();
}

}  // namespace pelmar
