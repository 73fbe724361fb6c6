#include "platform/qt/QtHost.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "platform/Folders.h"
#include "platform/VectorState.h"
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
  const bool accepted = dialog_->Prompt(QString::fromStdString(caption), rows);
  ClearUpperVectorState();
  return accepted;
}

int QtHost::ViewGraph(const GraphRequest& request) {
  const int exit = window_.ShowGraph(request);
  ClearUpperVectorState();
  return exit;
}
void QtHost::SetRunControlsEnabled(bool running) {
  window_.SetRunControlsEnabled(running);
  ClearUpperVectorState();
}
int QtHost::ProgressStripWidth() const { return window_.ProgressWidth(); }
void QtHost::ClearProgress() {
  window_.SetProgress(-1);
  ClearUpperVectorState();
}
void QtHost::AdvanceProgress(int x) {
  window_.SetProgress(x);
  ClearUpperVectorState();
}
void QtHost::ShowCount(const std::string& text) {
  window_.SetCountText(QString::fromStdString(text));
  ClearUpperVectorState();
}
void QtHost::ShowElapsed(const std::string& text) {
  window_.SetElapsedText(QString::fromStdString(text));
}
void QtHost::ProcessEvents() {
  QCoreApplication::processEvents();
  ClearUpperVectorState();
}
void QtHost::WaitForEvents() {
  // The 10 ms timer wakes the wait at the latest.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  ClearUpperVectorState();
}

bool QtHost::EscapePressed() {
  // Events are let through at most every 50 ms: the integrator asks at every evaluation.
  if (!escapeClock_.isValid() || escapeClock_.elapsed() >= 50) {
    escapeClock_.restart();
    QCoreApplication::processEvents();
    ClearUpperVectorState();
  }
  return window_.TakeEscape();
}
std::string QtHost::ProgramFolder() const {
  return ProgramFolderFor(QCoreApplication::applicationFilePath().toStdString());
}
std::string QtHost::TempFolder() const { return InstanceTempFolder(); }
Canvas& QtHost::SchemeCanvas() { return window_.SchemeDrawing(); }

}  // namespace veltan
