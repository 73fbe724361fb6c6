// Where the program keeps its files on this machine.
#pragma once

#include <string>

namespace veltan {

// A private per-user folder (mode 0700) for undo snapshots and the clipboard block file:
// $XDG_CACHE_HOME/veltan or ~/.cache/veltan, created when missing.
std::string PrivateTempFolder();
// The folder of the running program, or the per-user configuration folder
// ($XDG_CONFIG_HOME/veltan or ~/.config/veltan) when the program's folder is not writable.
std::string ProgramFolderFor(const std::string& executablePath);

}  // namespace veltan
