#include "scheme/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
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

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  return parent.empty() ? std::string(".") : parent.string();
}

// Whether the kernel's protected-symlinks rule lets this user follow the link `link` (lstat'ed
// as `status`): in a folder that is writable by all and sticky, only links of the user's own or
// of the folder's owner; anywhere else, any link.
void CheckLinkMayBeFollowed(const std::string& path, const std::string& link,
                            const struct stat& status) {
  const std::string folder = FolderOf(link);
  struct stat parent;
  if (::stat(folder.c_str(), &parent) != 0) throw WriteError(path, errno);
  constexpr mode_t kShared = S_ISVTX | S_IWOTH;
  if ((parent.st_mode & kShared) != kShared) return;
  if (status.st_uid == ::geteuid() || status.st_uid == parent.st_uid) return;
  throw std::runtime_error("cannot write " + path + ": the link " + link + " belongs to user " +
                           std::to_string(status.st_uid) + " in the shared folder " + folder +
                           " and is not followed");
}

std::string ReadLink(const std::string& path, const std::string& link, off_t size) {
  std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 255) + 1);
  const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
  if (length < 0) throw WriteError(path, errno);
  if (static_cast<size_t>(length) >= buffer.size()) throw WriteError(path, ENAMETOOLONG);
  return std::string(buffer.data(), static_cast<size_t>(length));
}

// `path` with every symbolic link in it (a folder's as well as the file's) replaced by what it
// holds, each one checked as the kernel would; the file need not exist yet. Links are resolved
// here rather than by the kernel because the new file must replace the file a link leads to,
// not the link.
std::string FollowLinks(const std::string& path) {
  std::deque<std::string> pending;
  for (const fs::path& part : fs::path(path).relative_path()) pending.push_back(part.string());
  fs::path done = fs::path(path).root_path();
  int hops = 0;
  while (!pending.empty()) {
    const std::string part = pending.front();
    pending.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // What is done holds no links, so its parent is the folder's real parent.
      if (done.empty() || done.filename() == "..")
        done /= "..";
      else if (done != done.root_path())
        done = done.parent_path();
      continue;
    }
    const fs::path next = done / part;
    struct stat status;
    if (::lstat(next.c_str(), &status) != 0) {
      // Beyond a name that does not exist (or cannot be looked at) nothing is followed; the
      // write itself will say what is wrong.
      done = next;
      for (const std::string& rest : pending) done /= rest;
      break;
    }
    if (!S_ISLNK(status.st_mode)) {
      done = next;
      continue;
    }
    if (++hops > kMaxLinkHops) throw WriteError(path, ELOOP);
    CheckLinkMayBeFollowed(path, next.string(), status);
    const fs::path held(ReadLink(path, next.string(), status.st_size));
    std::vector<std::string> parts;
    for (const fs::path& p : held.relative_path()) parts.push_back(p.string());
    pending.insert(pending.begin(), parts.begin(), parts.end());
    if (held.is_absolute()) done = held.root_path();
  }
  return done.empty() ? std::string(".") : done.string();
}

// Temporary files of a target are named "<first bytes of its name>.~<hash of its name><6 random
// characters>.tmp": short whatever the target's length, and told apart from other targets'.
constexpr size_t kNameStart = 16;
constexpr size_t kRandomPart = 6;
constexpr char kTemporaryEnd[] = ".tmp";

std::string TemporaryPrefix(const std::string& name) {
  size_t keep = std::min(name.size(), kNameStart);
  // Never cut a UTF-8 character in two.
  while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
    --keep;
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", hash);
  return name.substr(0, keep) + ".~" + hex;
}

bool SameInode(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the temporary file `path` when it is this user's regular file and no save holds it.
// The lock is taken on what was opened and the name checked to still lead there, so a file
// that a save has just made (and is about to lock) is never the one removed.
bool RemoveIfAbandoned(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat opened, named;
  if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
      SameInode(opened, named))
    removed = ::unlink(path.c_str()) == 0;
  ::close(fd);
  return removed;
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
  // A pipe or a device reached through the process's own descriptors (/dev/stdout) has no name
  // to follow to: the kernel opens it.
  struct stat given;
  if (::stat(path.c_str(), &given) == 0 && (S_ISCHR(given.st_mode) || S_ISFIFO(given.st_mode))) {
    WriteInPlace(path, path, bytes);
    return;
  }
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) throw WriteError(path, errno);
  if (exists && S_ISDIR(old.st_mode)) throw WriteError(path, EISDIR);
  if (exists && (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode))) {
    WriteInPlace(path, target, bytes);
    return;
  }
  if (exists && !S_ISREG(old.st_mode)) throw WriteError(path, EINVAL);

  const std::string folder = FolderOf(target);
  const std::string prefix =
      (fs::path(folder) / TemporaryPrefix(fs::path(target).filename().string())).string();
  std::string temporary;
  int fd = -1;
  // The file is locked before it is written; should a cleaner have removed the name between its
  // making and the lock, another one is made.
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = prefix + std::string(kRandomPart, 'X') + kTemporaryEnd;
    fd = ::mkostemps(temporary.data(), sizeof kTemporaryEnd - 1, O_CLOEXEC);
    if (fd < 0) throw WriteError(path, errno);
    int locked;
    while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    // Where the file system has no locks, no cleaner can take the file either.
    struct stat opened, named;
    if (locked != 0 || (::fstat(fd, &opened) == 0 && ::lstat(temporary.c_str(), &named) == 0 &&
                        SameInode(opened, named)))
      break;
    ::close(fd);
    fd = -1;
    if (attempt == 3) throw WriteError(path, ENOENT);
  }
  // The lock lives as long as any descriptor of the file: this one keeps it past the close
  // whose result is checked, until the rename is done.
  const int lock = ::dup(fd);
  auto fail = [&](int error, bool open) {
    if (open) ::close(fd);
    ::unlink(temporary.c_str());
    if (lock >= 0) ::close(lock);
    return WriteError(path, error);
  };
  if (lock < 0) throw fail(errno, true);
  TakeOverAttributes(fd, exists ? &old : nullptr);
  const bool flushed = durability == Durability::Flushed;
  if (!WriteAll(fd, bytes.data(), bytes.size()) || (flushed && ::fsync(fd) != 0))
    throw fail(errno, true);
  if (::close(fd) != 0) throw fail(errno, false);
  if (::rename(temporary.c_str(), target.c_str()) != 0) throw fail(errno, false);
  ::close(lock);
  if (flushed) SyncFolder(path, folder);
  RemoveStaleTemporaries(target);
}

void WriteFileAtomically(const std::string& path, const std::string& text, Durability durability) {
  WriteFileAtomically(path, std::vector<std::uint8_t>(text.begin(), text.end()), durability);
}

std::string WriteResultFile(const std::string& path, const std::string& text) {
  try {
    WriteFileAtomically(path, text);
    return "";
  } catch (const std::exception&) {
    return "Cannot write " + path;
  }
}

std::string OutputTarget(const std::string& path) { return FollowLinks(path); }

int RemoveStaleTemporaries(const std::string& target) {
  const std::string name = fs::path(target).filename().string();
  if (name.empty()) return 0;
  const std::string prefix = TemporaryPrefix(name);
  const size_t length = prefix.size() + kRandomPart + sizeof kTemporaryEnd - 1;
  // Saves before the names were shortened used "<whole name>.~XXXXXX.tmp" and took no lock: such
  // a file is taken only when it has not changed for a while.
  const std::string older = name + ".~";
  const size_t olderLength = older.size() + kRandomPart + sizeof kTemporaryEnd - 1;
  const auto settled = std::chrono::file_clock::now() - std::chrono::minutes(10);
  int removed = 0;
  std::error_code error;
  for (fs::directory_iterator entry(FolderOf(target), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string candidate = entry->path().filename().string();
    if (!candidate.ends_with(kTemporaryEnd)) continue;
    bool ours = candidate.size() == length && candidate.starts_with(prefix);
    if (!ours && candidate.size() == olderLength && candidate.starts_with(older)) {
      std::error_code ignored;
      const auto changed = fs::last_write_time(entry->path(), ignored);
      ours = !ignored && changed < settled;
    }
    if (ours && RemoveIfAbandoned(entry->path().string())) ++removed;
  }
  return removed;
}

bool SameFile(const std::string& a, const std::string& b) {
  if (fs::path(a).lexically_normal() == fs::path(b).lexically_normal()) return true;
  struct stat first, second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         SameInode(first, second);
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
