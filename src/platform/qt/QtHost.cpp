#include "platform/qt/QtHost.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "platform/Folders.h"
#include "scheme/forms/TGMenu21Form.h"

namespace veltan {

QtHost::QtHost(QWidget* parent, HostWindow& window)
    : parent_(parent), window_(window), dialog_(new TGMenu21Form(parent)) {}

QtHost::~QtHost() = default;

void QtHost::ShowError(const std::string& text) {
  QMessageBox::critical(parent_, QString::fromUtf8("Ошибка"), QString::fromStdString(text));
}

void QtHost::ShowNotice(const std::string& text) {
  QMessageBox::information(parent_, QString::fromUtf8("Сообщение"), QString::fromStdString(text));
}

void QtHost::ShowMessage(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QString(), QString::fromStdString(text), QMessageBox::Ok,
                  parent_);
  box.exec();
}

void QtHost::ShowStatus(const std::string& text) {
  window_.ShowStatusText(QString::fromStdString(text));
}

bool QtHost::PromptParameters(const std::string& caption, std::vector<PromptRow>& rows) {
  return dialog_->Prompt(QString::fromStdString(caption), rows);
}

void QtHost::ViewGraph(const GraphRequest& request) { window_.ShowGraph(request); }
void QtHost::SetRunControlsEnabled(bool running) { window_.SetRunControlsEnabled(running); }
int QtHost::ProgressStripWidth() const { return window_.ProgressWidth(); }
void QtHost::ClearProgress() { window_.SetProgress(-1); }
void QtHost::AdvanceProgress(int x) { window_.SetProgress(x); }
void QtHost::ShowCount(const std::string& text) {
  window_.SetCountText(QString::fromStdString(text));
}
void QtHost::ShowElapsed(const std::string& text) {
  window_.SetElapsedText(QString::fromStdString(text));
}
bool QtHost::TimeOfProgressChecked() const { return window_.TimeOfProgress(); }
void QtHost::ProcessEvents() { QCoreApplication::processEvents(); }
bool QtHost::EscapePressed() {
  QCoreApplication::processEvents();
  return window_.TakeEscape();
}
std::string QtHost::ProgramFolder() const {
  return ProgramFolderFor(QCoreApplication::applicationFilePath().toStdString());
}
std::string QtHost::TempFolder() const { return PrivateTempFolder(); }
Canvas& QtHost::SchemeCanvas() { return window_.SchemeDrawing(); }

}  // namespace veltan
