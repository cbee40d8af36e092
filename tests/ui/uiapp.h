// The application object the widget tests need: made once, on the platform the environment
// names (offscreen under ctest, xcb under Xvfb for screenshots).
#pragma once

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>

namespace pelmar::test {

inline QApplication &UiApp() {
  static int argc = 1;
  static char name[] = "ui_tests";
  static char *argv[] = {name, nullptr};
  if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) return *app;
  // A test binary started by hand gets the offscreen platform unless one is given.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication *app = new QApplication(argc, argv);
  return *app;
}

// What a label presents as its text: its accessible name, which holds the text as the label
// renders it (markup that the label took as rich text is gone from it; accelerator ampersands
// are removed as well).
inline QString ShownText(QWidget *label) {
  QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
  return accessible ? accessible->text(QAccessible::Name) : QString();
}

// With PELMAR_SCREENSHOTS set to a folder, saves a picture of the widget there as NAME.png
// (after letting it lay itself out); returns whether the widget could be drawn at all.
inline bool SaveScreenshot(QWidget &widget, const QString &name) {
  widget.show();
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  const QPixmap picture = widget.grab();
  const QString folder = qEnvironmentVariable("PELMAR_SCREENSHOTS");
  if (!folder.isEmpty()) {
    QDir().mkpath(folder);
    picture.save(folder + u'/' + name + QStringLiteral(".png"));
  }
  return !picture.isNull() && picture.width() > 0;
}

}  // namespace pelmar::test
