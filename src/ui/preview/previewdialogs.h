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

// "Show/Compare Names": two labelled names. Compared, each name keeps its text; the differing
// middle is set apart from the common beginning and end by its colour and weight, and a mark
// line under each name points at the first differing character with "<" (left-aligned) or at
// the last one with ">" (right-aligned).
class TCompareNamesDlg final : public QDialog {
  Q_OBJECT
 public:
  TCompareNamesDlg(const QString &caption, const QString &label1, const QString &name1, const QString &label2,
                   const QString &name2, bool compare, bool rightAligned, const QString &extra, cHelpFunction help,
                   QWidget *parent = nullptr);
  QCheckBox *RightAlignedChk() const { return m_rightChk; }
  QCheckBox *CourierChk() const { return m_courierChk; }
  QLabel *NameLbl(int i) const { return m_nameLbl[i]; }
  QLabel *MarkLbl(int i) const { return m_markLbl[i]; }

 private:
  void Refresh();
  QString m_names[2];
  bool m_compare;
  QLabel *m_nameLbl[2];
  QLabel *m_markLbl[2];
  QCheckBox *m_rightChk, *m_courierChk;
};

// The common beginning and end of two texts (in characters), not overlapping in the shorter.
void CommonEnds(const QString &a, const QString &b, int &prefix, int &suffix);

// The rich texts of one compared name: the name with its differing middle set apart, and the
// mark line whose visible "<" (left-aligned) stands under the first differing character or
// whose ">" (right-aligned) stands under the last one; the rest of the mark line is the name's
// own text drawn invisibly, so the mark lands in the right column in any font. Identical names
// give no mark.
struct cComparedName {
  QString Name;
  QString Marks;
};
cComparedName CompareNameTexts(const QString &name, int prefix, int suffix, bool rightAligned);

// The pair's contents can be compared from the follow-up questions of a merge; the preview
// gives its two compare commands and whether each is enabled now.
struct cMergeCompare {
  std::function<void()> Internally, Externally;
  std::function<bool()> InternallyEnabled, ExternallyEnabled;
};

// The follow-up questions after two pairs were merged into one with identical sizes and
// stamps (both titled "Rename"): Yes accepts, No rejects.
class TMergeQuestionDlg : public QDialog {
  Q_OBJECT
 public:
  QPushButton *CompareInternallyBtn() const { return m_internallyBtn; }
  QPushButton *CompareExternallyBtn() const { return m_externallyBtn; }
  QPushButton *YesBtn() const { return m_yesBtn; }
  QPushButton *NoBtn() const { return m_noBtn; }

 protected:
  TMergeQuestionDlg(const QString &caption, const QString &statement, const QString &question, cMergeCompare compare,
                    QWidget *parent);

 private:
  void Run(const std::function<void()> &command);
  void RefreshButtons();
  cMergeCompare m_compare;
  bool m_running = false;
  QPushButton *m_internallyBtn, *m_externallyBtn, *m_yesBtn, *m_noBtn;
};

// "Do you want to remove this file pair from the preview?"
class TListRemoveDlg final : public TMergeQuestionDlg {
  Q_OBJECT
 public:
  TListRemoveDlg(const QString &caption, cMergeCompare compare, QWidget *parent = nullptr);
};

// "Do you want to mark this file pair so that only the properties will be transferred ...?"
class TListUncopyDlg final : public TMergeQuestionDlg {
  Q_OBJECT
 public:
  TListUncopyDlg(const QString &caption, cMergeCompare compare, QWidget *parent = nullptr);
};

}  // namespace pelmar
