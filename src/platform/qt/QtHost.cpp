#include "platform/qt/QtHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>

#include "platform/Folders.h"
#include "platform/qt/QtSerialPort.h"
#include "scheme/forms/TGMenu21Form.h"
#include "serial/SerialLink.h"
#include "shell/MessageCatalog.h"

namespace veltan {

QtHost::QtHost(QWidget* parent, HostWindow& window)
    : parent_(parent),
      window_(window),
      dialog_(new TGMenu21Form(parent)),
      serialPort_(std::make_unique<QtSerialPort>()),
      serial_(std::make_unique<SerialLink>(*serialPort_, *this)) {
  // A message box is as wide as its text and buttons need; a short text would leave a window
  // manager too little title bar for the caption ("Предупреждение"), so every box of the
  // program is at least this wide.
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
      app && !app->styleSheet().contains("qt_msgbox_label"))
    app->setStyleSheet(app->styleSheet() + "QLabel#qt_msgbox_label { min-width: 22em; }");
}

QtHost::~QtHost() = default;

QString QtHost::Shown(const std::string& text) const {
  return QString::fromStdString(TranslateMessage(text, language_));
}

QString QtHost::ErrorCaption() { return QCoreApplication::translate("veltan::QtHost", "Error"); }

QString QtHost::NoticeCaption() { return QCoreApplication::translate("veltan::QtHost", "Message"); }

namespace {

// The compiler's general message, and the messages of a run the user stopped: a stop is the
// user's own doing, reported as information rather than as an error.
constexpr const char* kSchemeError = " Внимание! Ошибка в схеме ";
bool IsUserStop(const std::string& text) {
  return text == "Процесс прерван пользователем" || text == "Прервано пользователем " ||
         text == "Interrupted by the user";
}

}  // namespace

void QtHost::ShowError(const std::string& text) {
  if (quiet_) return;
  if (holdCompileError_ && text == kSchemeError) {
    heldCompileError_ = text;
    return;
  }
  if (IsUserStop(text)) {
    window_.ShowStatusText(Shown(text), 8000);
    return;
  }
  QMessageBox::critical(parent_, ErrorCaption(), Shown(text));
}

void QtHost::ShowCompileError(const QString& detail) {
  if (quiet_) return;
  const QString heading = Shown(kSchemeError).trimmed();
  heldCompileError_.clear();
  QMessageBox::critical(parent_, ErrorCaption(),
                        detail.isEmpty() ? heading : heading + "\n\n" + detail);
}

void QtHost::ShowNotice(const std::string& text) {
  if (quiet_) return;
  if (window_.NoticeToResults(Shown(text))) return;
  QMessageBox::information(parent_, NoticeCaption(), Shown(text));
}

void QtHost::ShowMessage(const std::string& text) {
  if (quiet_) return;
  QMessageBox box(QMessageBox::NoIcon, QString(), Shown(text), QMessageBox::Ok, parent_);
  box.exec();
}

void QtHost::ShowStatus(const std::string& text) { window_.ShowStatusText(Shown(text)); }

bool QtHost::PromptParameters(const std::string& caption, std::vector<PromptRow>& rows) {
  if (window_.AnswerFromMemory(rows)) return true;
  const bool accepted = dialog_->Prompt(QString::fromStdString(caption), rows);
  if (accepted) window_.Answered(rows);
  return accepted;
}

int QtHost::ViewGraph(const GraphRequest& request) { return window_.ShowGraph(request); }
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
void QtHost::ProcessEvents() { QCoreApplication::processEvents(); }
void QtHost::WaitForEvents() {
  // The 10 ms timer wakes the wait at the latest.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool QtHost::EscapePressed() {
  // Events are let through at most every 50 ms: the integrator asks at every evaluation.
  if (!escapeClock_.isValid() || escapeClock_.elapsed() >= 50) {
    escapeClock_.restart();
    QCoreApplication::processEvents();
  }
  return window_.TakeEscape();
}
std::string QtHost::ProgramFolder() const {
  return ProgramFolderFor(QCoreApplication::applicationFilePath().toStdString());
}
std::string QtHost::TempFolder() const { return InstanceTempFolder(); }
Canvas& QtHost::SchemeCanvas() { return window_.SchemeDrawing(); }

}  // namespace veltan
