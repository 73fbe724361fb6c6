// Where the program keeps its files on this machine.
#pragma once

#include <string>

namespace veltan {

// A folder that only its user can enter, and why the one asked for was not taken.
struct PrivateFolder {
  std::string path;
  std::string problem;  // "" when the folder asked for is the one given
};

// Makes `folder` (with its parents) when it is missing and checks that it is a folder of the
// user's own with mode 0700; one of the user's own with a wider mode is narrowed. A folder that
// belongs to someone else, is not a folder, or cannot be made or narrowed is refused: a fresh
// folder made with mkdtemp in the system's temporary folder is given instead, never a fixed
// shared path, and `problem` says why.
PrivateFolder MakePrivateFolder(const std::string& folder);

// The per-user folders, made private as above: for temporary files $XDG_CACHE_HOME/veltan,
// else ~/.cache/veltan; for settings $XDG_CONFIG_HOME/veltan, else ~/.config/veltan. The home
// folder is $HOME, else the user's entry in the password database; relative XDG values are
// ignored. Without any home folder the fresh mkdtemp folder is given, with its problem.
PrivateFolder UserCacheFolder();
PrivateFolder UserConfigFolder();

// UserCacheFolder() once per process: for the clipboard block file that every instance shares
// and for files handed to other programs. A refusal is told once on standard error.
std::string PrivateTempFolder();
// The folder of the running program, or UserConfigFolder() (once per process, a refusal told on
// standard error) when the program's folder is not writable.
std::string ProgramFolderFor(const std::string& executablePath);

// A folder of one running instance of the program inside `parent`, made with mkdtemp and named
// after the process ("run-<pid>-XXXXXX"), so that two instances never touch each other's files;
// removed with everything in it when the object goes. The instance holds an flock on the file
// "instance.lock" in it for as long as it lives. Making one first removes the folders that
// instances which are no longer running left in `parent`: those whose lock no one holds.
class InstanceFolder {
 public:
  explicit InstanceFolder(const std::string& parent);
  ~InstanceFolder();
  InstanceFolder(const InstanceFolder&) = delete;
  InstanceFolder& operator=(const InstanceFolder&) = delete;

  const std::string& Path() const { return path_; }
  // Removes the instance folders in `parent` whose lock no one holds; returns how many.
  static int RemoveStale(const std::string& parent);

 private:
  std::string path_;
  int lock_ = -1;
};

// This process's instance folder inside PrivateTempFolder(): undo snapshots and the graph
// viewer's zoom files. Made on first use, removed when the program ends.
const std::string& InstanceTempFolder();

}  // namespace veltan
