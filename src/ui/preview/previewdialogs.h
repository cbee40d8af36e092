// The small dialogs of the preview: the new name of a rename, the current list after the
// source was expanded or reduced, and the names shown side by side.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QCheckBox;

namespace pelmar {

using cHelpFunction = std::function<void(const QString &keyword)>;

// The caption of a small dialog: title, " - ", profile file name, " - ", the program's name.
QString PreviewDialogCaption(const QString &title, const QString &profileFileName);

// "Rename": the new name, with the lengths of the two paths it would give.
class TFileNameInputDlg final : public QDialog {
  Q_OBJECT
 public:
  // `sourceDirectory`/`destinationDirectory`: the full directories (an empty destination
  // directory leaves its count empty, as for archives and servers).
  TFileNameInputDlg(const QString &caption, const QString &name, const QString &sourceDirectory,
                    const QString &destinationDirectory, cHelpFunction help, QWidget *parent = nullptr);
  QString Name() const;
  QLineEdit *NameEdt() const { return m_nameEdt; }
  QPushButton *OkBtn() const { return m_okBtn; }
  QLabel *SourceCountLbl() const { return m_sourceLbl; }
  QLabel *DestinationCountLbl() const { return m_destLbl; }

 private:
  void Refresh();
  QString m_sourceDir, m_destDir;
  QLineEdit *m_nameEdt;
  QLabel *m_sourceLbl, *m_destLbl;
  QPushButton *m_okBtn;
};

// "Current List": the list after an expand or reduce command; OK hands the remaining entries back.
class TCurrentListDlg final : public QDialog {
  Q_OBJECT
 public:
  TCurrentListDlg(const QString &caption, const QString &countText, const QString &title, const QStringList &entries,
                  cHelpFunction help, QWidget *parent = nullptr);
  QStringList Entries() const;
  QListWidget *List() const { return m_list; }
  QPushButton *RemoveBtn() const { return m_removeBtn; }

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  void RemoveSelected();
  QListWidget *m_list;
  QPushButton *m_removeBtn;
};

// "Show/Compare Names": two labelled names; compared, their common beginning and end are set
// apart from the differing middle, which is shown in bold.
class TCompareNamesDlg final : public QDialog {
  Q_OBJECT
 public:
  TCompareNamesDlg(const QString &caption, const QString &label1, const QString &name1, const QString &label2,
                   const QString &name2, bool compare, bool rightAligned, const QString &extra, cHelpFunction help,
                   QWidget *parent = nullptr);
  QCheckBox *RightAlignedChk() const { return m_rightChk; }
  QCheckBox *CourierChk() const { return m_courierChk; }
  QLabel *NameLbl(int i) const { return m_nameLbl[i]; }

 private:
  void Refresh();
  QString m_names[2];
  bool m_compare;
  QLabel *m_nameLbl[2];
  QCheckBox *m_rightChk, *m_courierChk;
};

// The common beginning and end of two texts (in characters), not overlapping in the shorter.
void CommonEnds(const QString &a, const QString &b, int &prefix, int &suffix);

}  // namespace pelmar
