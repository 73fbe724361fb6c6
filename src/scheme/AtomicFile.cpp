#include "scheme/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace veltan {

namespace fs = std::filesystem;

namespace {

// Links are followed at most this many times, as the kernel does.
constexpr int kMaxLinkHops = 40;

std::runtime_error WriteError(const std::string& path, int error) {
  return std::runtime_error("cannot write " + path + ": " + std::strerror(error));
}

// The file a chain of symbolic links starting at `path` ends at; it need not exist yet.
std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return current;
    std::vector<char> buffer(static_cast<size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
    const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (length < 0) throw WriteError(path, errno);
    if (static_cast<size_t>(length) >= buffer.size()) throw WriteError(path, ENAMETOOLONG);
    const fs::path target(std::string(buffer.data(), static_cast<size_t>(length)));
    current = target.is_absolute() ? target.string()
                                   : (fs::path(current).parent_path() / target).string();
  }
  throw WriteError(path, ELOOP);
}

mode_t CurrentUmask() {
  // Linux tells it without changing it; elsewhere it is read by setting it back at once.
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), 0, 8));
  static std::mutex guard;
  std::lock_guard<std::mutex> lock(guard);
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

bool WriteAll(int fd, const std::uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A device or a pipe has no folder entry to replace: it takes the bytes as they come. The open
// does not wait for a reader of a pipe.
void WriteInPlace(const std::string& path, const std::string& target,
                  const std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw WriteError(path, errno);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const bool written = WriteAll(fd, bytes.data(), bytes.size());
  const int error = errno;
  if (::close(fd) != 0 && written) throw WriteError(path, errno);
  if (!written) throw WriteError(path, error);
}

// Gives the new file the old one's owner, group and permission bits as far as allowed; a new
// file gets what creating it plainly would have given.
void TakeOverAttributes(int fd, const struct stat* old) {
  if (!old) {
    ::fchmod(fd, 0666 & ~CurrentUmask());
    return;
  }
  struct stat fresh;
  bool ownerKept = true;
  if (::fstat(fd, &fresh) == 0 && (fresh.st_uid != old->st_uid || fresh.st_gid != old->st_gid)) {
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
      ownerKept = false;
      // The group alone may still be allowed (one the user belongs to); if not, the new file
      // has the user's own group.
      [[maybe_unused]] const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    }
  }
  // Set-user and set-group bits only travel with the owner they belong to.
  const mode_t mode = old->st_mode & (ownerKept ? 07777 : 01777);
  ::fchmod(fd, mode);
}

void SyncFolder(const std::string& path, const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the rename is done; a folder that cannot be opened cannot be synced
  const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  const int error = errno;
  ::close(fd);
  if (!synced) throw WriteError(path, error);
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                         Durability durability) {
  const std::string target = FollowLinks(path);
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) throw WriteError(path, errno);
  if (exists && S_ISDIR(old.st_mode)) throw WriteError(path, EISDIR);
  if (exists && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode))) {
    WriteInPlace(path, target, bytes);
    return;
  }
  if (exists && !S_ISREG(old.st_mode)) throw WriteError(path, EINVAL);

  const fs::path targetPath(target);
  const std::string folder =
      targetPath.has_parent_path() ? targetPath.parent_path().string() : std::string(".");
  std::string temporary =
      (fs::path(folder) / (targetPath.filename().string() + ".~XXXXXX.tmp")).string();
  const int fd = ::mkostemps(temporary.data(), 4, O_CLOEXEC);
  if (fd < 0) throw WriteError(path, errno);
  auto fail = [&](int error, bool open) {
    if (open) ::close(fd);
    ::unlink(temporary.c_str());
    return WriteError(path, error);
  };
  TakeOverAttributes(fd, exists ? &old : nullptr);
  const bool flushed = durability == Durability::Flushed;
  if (!WriteAll(fd, bytes.data(), bytes.size()) || (flushed && ::fsync(fd) != 0))
    throw fail(errno, true);
  if (::close(fd) != 0) throw fail(errno, false);
  if (::rename(temporary.c_str(), target.c_str()) != 0) throw fail(errno, false);
  if (flushed) SyncFolder(path, folder);
}

void WriteFileAtomically(const std::string& path, const std::string& text, Durability durability) {
  WriteFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()), durability);
}

bool IsRegularFile(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::string& path, size_t limit) {
  // Checked before opening, since merely opening a device may act on it, and again on what
  // was opened, since the name may have changed meanwhile.
  if (!IsRegularFile(path)) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  while (bytes.size() < limit) {
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  ::close(fd);
  return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, size_t limit) {
  auto bytes = ReadFileStart(path, limit < SIZE_MAX ? limit + 1 : limit);
  if (bytes && bytes->size() > limit) return std::nullopt;
  return bytes;
}

}  // namespace veltan
