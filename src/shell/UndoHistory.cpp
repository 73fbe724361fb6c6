#include "shell/UndoHistory.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "scheme/AtomicFile.h"
#include "scheme/SchemeFile.h"
#include "shell/Workbench.h"

namespace veltan {

namespace fs = std::filesystem;

std::string UndoHistory::TemporaryPath(const std::string& name) const {
  return (fs::path(folder_) / name).string();
}

std::string UndoHistory::SnapshotPath(int level) const {
  return TemporaryPath("~VelTmp" + std::to_string(level) + ".tmp");
}

bool UndoHistory::Save(Workbench& bench) {
  const std::vector<std::uint8_t> bytes = SchemeBytes(bench.scheme());
  // A state already kept as the newest level is not kept twice: every undo must show a change.
  if (atCurrent_ && level_ >= 1 && ReadWholeFile(SnapshotPath(level_), bytes.size() + 1) == bytes)
    return true;
  std::error_code ignored;
  // A new edit makes the undone states unreachable.
  for (int n = level_ + 1; n <= kLevels; ++n) fs::remove(SnapshotPath(n), ignored);
  int next = level_ + 1;
  if (next > kLevels) {
    // Keep the newest levels: the oldest snapshot goes, the others move down by one.
    fs::remove(SnapshotPath(1), ignored);
    for (int k = 2; k <= kLevels; ++k) fs::rename(SnapshotPath(k), SnapshotPath(k - 1), ignored);
    next = kLevels;
  }
  level_ = newest_ = next - 1;
  atCurrent_ = true;
  try {
    WriteFileAtomically(SnapshotPath(next), bytes, Durability::Scratch);
  } catch (const std::exception& error) {
    lastError_ = std::string("Undo snapshot not saved: ") + error.what();
    return false;
  }
  level_ = newest_ = next;
  lastError_.clear();
  return true;
}

bool UndoHistory::Undo(Workbench& bench) {
  if (!CanUndo()) return false;
  if (atCurrent_) {
    // Without this file redo could never return to the state being left.
    try {
      WriteFileAtomically(SnapshotPath(0), SchemeBytes(bench.scheme()), Durability::Scratch);
    } catch (const std::exception& error) {
      lastError_ = std::string("Undo snapshot not saved: ") + error.what();
      bench.host().ShowError(lastError_);
      return false;
    }
  }
  if (!bench.RestoreSnapshot(SnapshotPath(level_))) return false;
  --level_;
  atCurrent_ = false;
  return true;
}

bool UndoHistory::Redo(Workbench& bench) {
  if (!CanRedo()) return false;
  const bool toCurrent = level_ + 2 > newest_;
  if (!bench.RestoreSnapshot(toCurrent ? SnapshotPath(0) : SnapshotPath(level_ + 2))) return false;
  ++level_;
  atCurrent_ = toCurrent;
  return true;
}

void UndoHistory::DeleteFiles() {
  std::error_code ignored;
  for (int n = 0; n <= kLevels; ++n) fs::remove(SnapshotPath(n), ignored);
  for (const char* name : {"~VelTmpC.tmp", "~VelTmpU.tmp", "~VelTmpR.tmp"})
    fs::remove(TemporaryPath(name), ignored);
  level_ = newest_ = 0;
  atCurrent_ = true;
}

}  // namespace veltan
