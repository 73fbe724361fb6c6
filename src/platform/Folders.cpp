#include "platform/Folders.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace veltan {

namespace fs = std::filesystem;

namespace {

constexpr char kInstancePrefix[] = "run-";
// Held locked by the running instance that owns the folder.
constexpr char kLockName[] = "instance.lock";

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// A new folder of the user's own in the system's temporary folder.
std::string FreshFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  for (const std::string& base :
       {std::string(IsAbsolute(tmpdir) ? tmpdir : "/tmp"), std::string("/tmp")}) {
    std::string pattern = base + "/veltan-XXXXXX";
    if (::mkdtemp(pattern.data())) return pattern;
  }
  throw std::runtime_error(std::string("cannot make a temporary folder: ") + std::strerror(errno));
}

std::string OctalMode(mode_t mode) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%04o", static_cast<unsigned>(mode & 07777));
  return buffer;
}

// Why `folder` cannot be the user's private folder, or "" when it now is.
std::string PrivacyProblem(const std::string& folder) {
  std::error_code error;
  fs::create_directories(fs::path(folder).parent_path(), error);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return std::string("it cannot be made: ") + std::strerror(errno);
  const uid_t user = ::geteuid();
  struct stat link;
  if (::lstat(folder.c_str(), &link) != 0) return std::strerror(errno);
  if (S_ISLNK(link.st_mode) && link.st_uid != user)
    return "it is a link of user " + std::to_string(link.st_uid);
  struct stat status;
  if (::stat(folder.c_str(), &status) != 0) return std::strerror(errno);
  if (!S_ISDIR(status.st_mode)) return "it is not a folder";
  if (status.st_uid != user) return "it belongs to user " + std::to_string(status.st_uid);
  if ((status.st_mode & 07777) != 0700) {
    // The user's own folder is narrowed to what it should be.
    if (::chmod(folder.c_str(), 0700) != 0 || ::stat(folder.c_str(), &status) != 0)
      return "its mode " + OctalMode(status.st_mode) +
             " cannot be changed: " + std::strerror(errno);
    if ((status.st_mode & 07777) != 0700)
      return "its mode " + OctalMode(status.st_mode) + " cannot be changed";
  }
  return {};
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); IsAbsolute(home)) return home;
  std::vector<char> buffer(16384);
  struct passwd entry;
  struct passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      IsAbsolute(found->pw_dir))
    return found->pw_dir;
  return {};
}

PrivateFolder UserFolder(const char* xdgVariable, const char* homeSubfolder) {
  if (const char* xdg = std::getenv(xdgVariable); IsAbsolute(xdg))
    return MakePrivateFolder(std::string(xdg) + "/veltan");
  const std::string home = HomeFolder();
  if (!home.empty()) return MakePrivateFolder(home + "/" + homeSubfolder + "/veltan");
  PrivateFolder fresh{FreshFolder(), ""};
  fresh.problem = "no home folder is known; using " + fresh.path;
  return fresh;
}

std::string Told(const PrivateFolder& folder) {
  if (!folder.problem.empty()) std::cerr << "veltan: " << folder.problem << '\n';
  return folder.path;
}

// "run-<pid>-XXXXXX": the pid of the instance that made it, or 0 for any other name.
pid_t InstancePid(const std::string& name) {
  const size_t prefix = sizeof kInstancePrefix - 1;
  if (name.compare(0, prefix, kInstancePrefix) != 0) return 0;
  const size_t dash = name.find('-', prefix);
  if (dash == std::string::npos || dash == prefix || dash > prefix + 9 || name.size() != dash + 7)
    return 0;
  pid_t pid = 0;
  for (size_t i = prefix; i < dash; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid;
}

// A folder without a lock file is one being made this very moment, or one that an instance of
// an earlier version (which kept no lock) left. Only the latter is taken, and only when it is
// plainly abandoned: its process is gone here and nothing in it changed for a day.
bool LeftBeforeLocks(pid_t pid, const struct stat& status) {
  if (::kill(pid, 0) == 0 || errno != ESRCH) return false;
  const auto age = std::chrono::system_clock::now() -
                   std::chrono::system_clock::from_time_t(status.st_mtim.tv_sec);
  return age > std::chrono::hours(24);
}

}  // namespace

PrivateFolder MakePrivateFolder(const std::string& folder) {
  std::string problem =
      IsAbsolute(folder.c_str()) ? PrivacyProblem(folder) : "it is not an absolute path";
  if (problem.empty()) return {folder, ""};
  PrivateFolder fresh{FreshFolder(), ""};
  fresh.problem = folder + " is not a private folder of this user (" + problem + "); using " +
                  fresh.path + " instead";
  return fresh;
}

PrivateFolder UserCacheFolder() { return UserFolder("XDG_CACHE_HOME", ".cache"); }
PrivateFolder UserConfigFolder() { return UserFolder("XDG_CONFIG_HOME", ".config"); }

std::string PrivateTempFolder() {
  static const std::string folder = Told(UserCacheFolder());
  return folder;
}

std::string ProgramFolderFor(const std::string& executablePath) {
  std::error_code error;
  auto folder = fs::absolute(executablePath, error).parent_path().string();
  if (!error && ::access(folder.c_str(), W_OK) == 0) return folder;
  static const std::string settings = Told(UserConfigFolder());
  return settings;
}

InstanceFolder::InstanceFolder(const std::string& parent) {
  RemoveStale(parent);
  int error = 0;
  // The folder is made, then its lock file made and locked; should another instance's start
  // have taken the folder for a dead one's in between, the lock then holds a removed file, and
  // another folder is made.
  for (int attempt = 0; attempt < 4 && path_.empty(); ++attempt) {
    std::string pattern = parent + "/" + kInstancePrefix + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
      error = errno;
      break;
    }
    const std::string lockPath = pattern + "/" + kLockName;
    const int fd =
        ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = errno;
      continue;
    }
    struct stat opened, named;
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 &&
        ::lstat(lockPath.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
        opened.st_ino == named.st_ino) {
      path_ = pattern;
      lock_ = fd;
    } else {
      error = errno;
      ::close(fd);
    }
  }
  if (path_.empty()) {
    path_ = FreshFolder();
    std::cerr << "veltan: cannot make a folder in " << parent << " (" << std::strerror(error)
              << "); using " << path_ << '\n';
  }
}

InstanceFolder::~InstanceFolder() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
  if (lock_ >= 0) ::close(lock_);
}

int InstanceFolder::RemoveStale(const std::string& parent) {
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator entry(parent, error), end; !error && entry != end;
       entry.increment(error)) {
    const pid_t pid = InstancePid(entry->path().filename().string());
    if (pid <= 0) continue;
    struct stat status;
    if (::lstat(entry->path().c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
        status.st_uid != ::geteuid())
      continue;
    // A running instance holds the lock on its folder's lock file, whatever process namespace
    // or machine it runs in; the process number in the name says nothing across those.
    const std::string lockPath = (entry->path() / kLockName).string();
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ENOENT && LeftBeforeLocks(pid, status)) {
        std::error_code ignored;
        if (fs::remove_all(entry->path(), ignored) > 0) ++removed;
      }
      continue;
    }
    struct stat lock;
    if (::fstat(fd, &lock) == 0 && S_ISREG(lock.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // Held while the folder goes, so an instance starting now cannot mistake it for its own.
      std::error_code ignored;
      if (fs::remove_all(entry->path(), ignored) > 0) ++removed;
    }
    ::close(fd);
  }
  return removed;
}

const std::string& InstanceTempFolder() {
  static const InstanceFolder folder(PrivateTempFolder());
  return folder.Path();
}

}  // namespace veltan
