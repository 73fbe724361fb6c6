/*
 * Implements the scripted host: every event a person would see passes through Emit into the
 * transcript, dialogs take their answers from a queue, and ViewGraph runs a headless GraphViewing
 * driven by queued keys and file names. Time either follows a TickClock or advances on each wait.
 * The serial link is built over the POSIX port that the event calls poll.
 */
#include "platform/scripted/ScriptedHost.h"

#include <ostream>

#include "graphs/GraphViewing.h"
#include "platform/Folders.h"
#include "scheme/Parameters.h"
#include "serial/SerialLink.h"

namespace veltan {

ScriptedHost::ScriptedHost(std::string programFolder, std::ostream* echo)
    : programFolder_(std::move(programFolder)), echo_(echo) {
  // serial_ is declared after port_, so it is destroyed before the port it was given.
  serial_ = std::make_unique<SerialLink>(port_, *this);
}

void ScriptedHost::ProcessEvents() {
  port_.Poll();
  if (onProcessEvents) onProcessEvents();
}

// With the wall clock, this blocks on the port until the next tick. Otherwise it adds 10 to the
// simulated counter and only polls.
void ScriptedHost::WaitForEvents() {
  ++waits;
  if (wallClock_) {
    port_.WaitUntil(clock_.NextTick());
  } else {
    ticks_ += 10;
    port_.Poll();
  }
  if (onWait) onWait();
}

ScriptedHost::~ScriptedHost() = default;

// Every line is kept in the transcript. beforeEcho runs only when there is an echo stream to write
// to.
void ScriptedHost::Emit(const std::string& line) {
  transcript_.push_back(line);
  if (!echo_) return;
  if (beforeEcho) beforeEcho();
  *echo_ << line << '\n';
}

// rfind(prefix, 0) tests only position 0, so only lines that start with the prefix are kept. An
// empty prefix returns every line.
std::vector<std::string> ScriptedHost::Lines(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const auto& line : transcript_)
    if (line.rfind(prefix, 0) == 0) lines.push_back(line);
  return lines;
}

void ScriptedHost::QueueAnswer(std::vector<std::string> texts) {
  answers_.push_back({false, std::move(texts)});
}

void ScriptedHost::QueueCancel() { answers_.push_back({true, {}}); }

bool ScriptedHost::PromptParameters(const std::string& caption, std::vector<PromptRow>& rows) {
  ++prompts_;
  // With no queued answer, the dialog is cancelled.
  Answer answer{true, {}};
  if (!answers_.empty()) {
    answer = std::move(answers_.front());
    answers_.pop_front();
  }
  // An answer the dialog would not accept (not a number) counts as a cancel.
  for (const auto& text : answer.texts)
    if (!ParseParameterText(text)) answer.cancel = true;
  // An accepted answer replaces only the first min(rows, texts) rows: three rows with two texts
  // change rows 0 and 1. A cancel leaves all rows as they were.
  std::string line = "prompt: " + caption;
  if (!answer.cancel)
    for (size_t i = 0; i < rows.size() && i < answer.texts.size(); ++i)
      rows[i].text = answer.texts[i];
  // Leading spaces are trimmed for the transcript only. A text of nothing but spaces is shown as
  // it is.
  for (const auto& row : rows) {
    const size_t first = row.text.find_first_not_of(' ');
    line +=
        " | " + row.label + "=" + (first == std::string::npos ? row.text : row.text.substr(first));
  }
  if (answer.cancel) line += " | (cancelled)";
  Emit(line);
  return !answer.cancel;
}

// Without a queued viewing, this returns kExitEsc at once and leaves the last viewing in place.
int ScriptedHost::ViewGraph(const GraphRequest& request) {
  graphs_.push_back(request);
  std::string line = "graph: kind " + std::to_string(request.plotKind);
  for (const auto& curve : request.curves)
    line += " | " + curve.caption + " (" + std::to_string(curve.x.size()) + " points)";
  Emit(line);
  if (viewings_.empty()) return kExitEsc;
  ViewingScript script = std::move(viewings_.front());
  viewings_.pop_front();
  viewing_ = std::make_unique<GraphViewing>(TempFolder());
  std::deque<std::string> files(script.files.begin(), script.files.end());
  // What the window would do with a reply: ask for a file, show a message.
  auto show = [&](ViewerReply reply) {
    // Each file question takes the next queued name. When none are left, the reply is cleared so
    // the loop ends with no message. A reply from Open or SaveAs may ask again.
    while (reply.ask != FileQuestion::None) {
      const bool open = reply.ask == FileQuestion::Open;
      reply = {};
      if (files.empty()) {
        Emit(std::string("file: ") + (open ? "open" : "save as") + " | (cancelled)");
        continue;
      }
      const std::string name = std::move(files.front());
      files.pop_front();
      Emit(std::string("file: ") + (open ? "open" : "save as") + " | " + name);
      reply = open ? viewing_->Open(name) : viewing_->SaveAs(name);
    }
    if (!reply.message.empty()) ShowMessage(reply.message);
    if (!reply.unwrittenFile.empty())
      ShowMessage("The points could not be written to " + reply.unwrittenFile + ": " +
                  reply.writeError);
  };
  show(viewing_->Start(request));
  // Keys left over once the viewing has ended are never pressed.
  for (int key : script.keys) {
    if (!viewing_->IsViewing()) break;
    show(viewing_->Press(key));
  }
  viewing_->Close();
  // The key sits above the low 8 bits of the exit code: 6912 >> 8 gives "exit key 27".
  Emit("viewing: exit key " + std::to_string(viewing_->ExitCode() >> 8));
  return viewing_->ExitCode();
}

void ScriptedHost::QueueViewing(ViewingScript script) { viewings_.push_back(std::move(script)); }

// The interruption flag comes first. With escapeAfterChecks at 2, the first two checks answer
// false and the third true. The counter only moves while a limit is set.
bool ScriptedHost::EscapePressed() {
  if (interruption && interruption->load(std::memory_order_relaxed)) return true;
  if (escapeAfterChecks < 0) return false;
  return ++escapeChecks_ > escapeAfterChecks;
}

std::string ScriptedHost::TempFolder() const { return InstanceTempFolder(); }

}  // namespace veltan
