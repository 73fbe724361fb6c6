// The items of the Methods window's lists: caption, method code, the name veltan-cli knows the
// method by, and the routine that runs it.
#pragma once

#include <span>

#include "analysis/AnalysisMode.h"
#include "methods/MethodCode.h"
#include "platform/MethodsWindow.h"

namespace veltan {

class AnalysisSession;
class FrequencyBlock;

// Runs a chosen method on the probe's transfer function: asks what the method needs, computes
// and shows the result through the session.
using MethodRoutine = void (*)(AnalysisSession& session, FrequencyBlock& probe);
// Runs a chosen item that works on what an earlier command left, without a probe.
using SessionRoutine = void (*)(AnalysisSession& session);

struct MethodItem {
  MethodList list;
  const char* caption;    // the list item's text
  MethodCode code;        // the session's code while the method runs
  const char* batchName;  // veltan-cli's name for it, or nullptr
  MethodRoutine run;      // nullptr: not built yet (or runAlone runs it)
  SessionRoutine runAlone = nullptr;
};

std::span<const MethodItem> MethodItems(MethodList list);
// The item veltan-cli names `name`, or null.
const MethodItem* FindMethod(const std::string& batchName);
// The list the Methods window shows for a mode.
MethodList ListForMode(AnalysisMode mode);

}  // namespace veltan
