// veltan: the desktop workbench.
#include "platform/qt/QtApplication.h"
#include "shell/forms/TFormMain.h"

int main(int argc, char** argv) {
  veltan::QtApplication app(argc, argv);
  QApplication::setApplicationName("VELTAN");
  veltan::TFormMain window;
  window.showMaximized();
  // Every argument after the program name goes to the window once it has been shown maximized.
  window.OpenFromCommandLine(app.arguments().mid(1));
  return app.exec();
}
