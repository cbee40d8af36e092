/*
 * Looks up what the desktop knows about a file's extension and shows it in a dialog with an Open
 * button and three answer buttons. LookUpFileType matches the type by extension through
 * QMimeDatabase. When the type is known and xdg-mime can be found on the path, it asks that tool
 * for the default application. TFileTypeDlg turns this information into plain-text labels and runs
 * the caller's open callback on Open. It stores the chosen eAnswer before accepting, and closing
 * any other way leaves No.
 */
#include "ui/preview/filetypedlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace pelmar {

cFileTypeInfo LookUpFileType(const QString &fileName) {
  cFileTypeInfo info;
  // MatchExtension uses only the name, so the file's contents are never read.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
  // The default type is the generic fallback, so it counts as unknown and the application query
  // below is skipped.
  info.Known = type.isValid() && !type.isDefault();
  if (info.Known) info.Type = type.comment();
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (info.Known && !query.isEmpty()) {
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), type.name()});
    // On a timeout of three seconds the process is killed and Application stays empty; trimming
    // drops the tool's trailing newline.
    if (process.waitForFinished(3000)) info.Application = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    else process.kill();
  }
  return info;
}

TFileTypeDlg::TFileTypeDlg(const QString &caption, const QString &extension, const cFileTypeInfo &info,
                           std::function<void()> open, QWidget *parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  auto *layout = new QVBoxLayout(this);
  const QString head = QStringLiteral("The type of files with the extension \"") + extension + QStringLiteral("\" ");
  m_typeLbl = new QLabel(info.Known ? head + QStringLiteral("is:\n  ") + info.Type : head + QStringLiteral("is unknown."), this);
  // Plain text makes a type or application name containing markup characters show literally.
  m_typeLbl->setTextFormat(Qt::PlainText);
  layout->addWidget(m_typeLbl);
  auto *app = new QLabel(info.Application.isEmpty() ? QStringLiteral("The associated application is unknown.")
                                                    : QStringLiteral("The associated application is:\n  ") + info.Application,
                         this);
  app->setTextFormat(Qt::PlainText);
  layout->addWidget(app);
  auto *openBtn = new QPushButton(QStringLiteral("Open"), this);
  layout->addWidget(openBtn, 0, Qt::AlignLeft);
  // An empty open function makes the button do nothing.
  connect(openBtn, &QPushButton::clicked, this, [open] {
    if (open) open();
  });
  layout->addWidget(new QLabel(QStringLiteral("Do you want to add this file to the list of files to be excluded and set "
                                              "all files with this name to Skip?"),
                               this));
  auto *buttons = new QHBoxLayout;
  const std::pair<const char *, eAnswer> answers[] = {{"Yes", Yes}, {"Yes, as type", YesAsType}, {"No", No}};
  for (const auto &[text, answer] : answers) {
    auto *button = new QPushButton(QString::fromLatin1(text), this);
    // The structured binding is copied into the capture, giving each button its own answer before
    // accept closes the dialog.
    connect(button, &QPushButton::clicked, this, [this, answer = answer] {
      m_answer = answer;
      accept();
    });
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
}

}  // namespace pelmar
