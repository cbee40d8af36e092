// The file type dialog of the preview's "Identify file type": the type the desktop registers
// for an extension and its default application, "Open" for the file, and the question whether
// the file (or every file of the type) joins the files to be excluded and is set to Skip.
#pragma once

#include <QDialog>
#include <functional>

class QPushButton;
class QLabel;

namespace pelmar {

// What the desktop knows of an extension: the type's description ("" when unknown) and the
// desktop file of its default application ("" when none or not determinable).
struct cFileTypeInfo {
  QString Type;
  QString Application;
  bool Known = false;
};
cFileTypeInfo LookUpFileType(const QString &fileName);

class TFileTypeDlg final : public QDialog {
  Q_OBJECT
 public:
  enum eAnswer { No = 0, Yes = 1, YesAsType = 2 };
  TFileTypeDlg(const QString &caption, const QString &extension, const cFileTypeInfo &info, std::function<void()> open,
               QWidget *parent = nullptr);
  eAnswer Answer() const { return m_answer; }
  QLabel *TypeLbl() const { return m_typeLbl; }

 private:
  eAnswer m_answer = No;
  QLabel *m_typeLbl;
};

}  // namespace pelmar
