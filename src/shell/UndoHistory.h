// Undo and redo through scheme snapshots "~VelTmp<n>.tmp" in the instance's own folder (see
// InstanceFolder: two windows never share a snapshot): at most nine levels, "~VelTmp0.tmp"
// holding the state saved just before an undo.
#pragma once

#include <string>

namespace veltan {

class Workbench;

class UndoHistory {
 public:
  static constexpr int kLevels = 9;

  explicit UndoHistory(std::string folder) : folder_(std::move(folder)) {}

  // Takes a snapshot before an editing action and drops the redo history; a state equal to the
  // newest snapshot is not taken again. False when the file cannot be written (LastError says
  // why); the history is then as before.
  bool Save(Workbench& bench);
  // Loads the previous / next snapshot into the workbench (leaving Run first). False when there
  // is none or it cannot be read or written (the workbench has then shown the error).
  bool Undo(Workbench& bench);
  bool Redo(Workbench& bench);
  bool CanUndo() const { return level_ >= 1; }
  bool CanRedo() const { return !atCurrent_; }
  // Deletes every snapshot and the temporary block files in the folder (on close); the shared
  // clipboard file lives elsewhere and stays for the other windows.
  void DeleteFiles();

  std::string SnapshotPath(int level) const;
  const std::string& Folder() const { return folder_; }
  const std::string& LastError() const { return lastError_; }

 private:
  std::string TemporaryPath(const std::string& name) const;

  std::string folder_;
  std::string lastError_;
  int level_ = 0;          // newest snapshot older than the scheme shown
  int newest_ = 0;         // newest snapshot that exists (redo limit)
  bool atCurrent_ = true;  // no undo pending: redo has nothing to restore
};

}  // namespace veltan
