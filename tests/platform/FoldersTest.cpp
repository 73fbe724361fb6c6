/*
 * Tests the platform folder helpers. MakePrivateFolder either takes the folder asked for or hands
 * back a freshly made one with a problem message. UserCacheFolder and UserConfigFolder pick their
 * paths from XDG variables, then HOME, then the password database. InstanceFolder gives each
 * instance its own folder and sweeps away earlier folders whose lock no one holds. Environment
 * changes variables for one loop pass, Make records substitute folders for TearDown to delete, and
 * IsPrivate is the shared check for "this user's folder with mode 0700".
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/Folders.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;

// Sets environment variables for the life of the object, putting back what was there.
class Environment {
 public:
  // Restores in reverse order of Set, so a variable set twice ends with its value from before the
  // first Set: HOME set to "a" then "b" saves the original and then "a", and walking backwards
  // puts back "a" and then the original.
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    // The text is copied at once, because setenv or unsetenv below may overwrite what getenv's
    // pointer shows.
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class FoldersTest : public testing::TempFolderTest {
 protected:
  // Substitute folders are removed before the base fixture's teardown. Errors are discarded so
  // that one failed removal neither stops the rest nor fails the test.
  void TearDown() override {
    std::error_code ignored;
    for (const auto& fresh : fresh_) fs::remove_all(fresh, ignored);
    TempFolderTest::TearDown();
  }
  // A folder given instead of the one asked for is removed after the test.
  PrivateFolder Make(const std::string& folder) {
    PrivateFolder made = MakePrivateFolder(folder);
    if (made.path != folder) fresh_.push_back(made.path);
    return made;
  }
  // lstat comes first, so a symbolic link, even one to a directory, fails the S_ISDIR test. stat
  // then requires the effective user as owner and permission, setuid, setgid and sticky bits of
  // exactly 0700.
  static bool IsPrivate(const std::string& folder) {
    struct stat link, status;
    return ::lstat(folder.c_str(), &link) == 0 && S_ISDIR(link.st_mode) &&
           ::stat(folder.c_str(), &status) == 0 && status.st_uid == ::geteuid() &&
           (status.st_mode & 07777) == 0700;
  }

  std::vector<std::string> fresh_;
};

TEST_F(FoldersTest, APrivateFolderIsTheUsersOwnWithMode0700OrAFreshOneInstead) {
  // Giving folders to user 4321 with chown needs the superuser, so the two cases that depend on it
  // are added only as root.
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* name;
    std::string folder;
    bool taken;  // the folder asked for is the one given
  };
  fs::create_directory(Path("wide"));
  fs::permissions(Path("wide"), fs::perms(0755));
  std::ofstream(Path("file")) << "x";
  fs::create_directory(Path("theirs"));
  fs::create_directory(Path("target"));
  fs::create_symlink(Path("target"), Path("their-link"));
  // lchown changes the owner of the link itself, while its target stays the user's, so the case
  // turns on who owns the link.
  if (root) {
    EXPECT_EQ(0, ::chown(Path("theirs").c_str(), 4321, 4321));
    EXPECT_EQ(0, ::lchown(Path("their-link").c_str(), 4321, 4321));
  }
  std::vector<Case> cases = {
      {"missing, with a missing parent", Path("cache/veltan").string(), true},
      {"the user's own, too wide", Path("wide").string(), true},
      {"a file", Path("file").string(), false},
      {"a relative name", "relative/veltan", false},
  };
  if (root) {
    cases.push_back({"someone else's folder", Path("theirs").string(), false});
    cases.push_back({"someone else's link", Path("their-link").string(), false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PrivateFolder made = Make(c.folder);
    EXPECT_TRUE(IsPrivate(made.path)) << made.path;
    if (c.taken) {
      EXPECT_EQ(made.path, c.folder);
      EXPECT_EQ(made.problem, "");
    } else {
      // A refused folder comes back under another path, with a problem message that starts with
      // the asked-for path; rfind(…, 0) == 0 is a prefix test.
      EXPECT_NE(made.path, c.folder);
      EXPECT_EQ(made.problem.rfind(c.folder + " is not a private folder of this user (", 0), 0u)
          << made.problem;
      // Never a fixed shared path: every refusal gets a folder of its own.
      EXPECT_NE(Make(c.folder).path, made.path);
    }
  }
  // The refused relative name must not have been created under the working directory.
  EXPECT_FALSE(fs::exists("relative"));
}

TEST_F(FoldersTest, UserFoldersFollowXdgThenTheHomeFolderNeverAFixedSharedPath) {
  passwd* entry = ::getpwuid(::geteuid());
  ASSERT_NE(entry, nullptr);
  const std::string databaseHome = entry->pw_dir;
  struct Case {
    const char* name;
    std::optional<std::string> xdgCache, xdgConfig, home;
    std::string cache, config;
  };
  const std::string xdg = Path("xdg").string(), home = Path("home").string();
  // A relative or empty XDG value, such as "c" or "", falls back to HOME plus .cache or .config.
  // With HOME unset as well, the password database's home read above is used.
  const std::vector<Case> cases = {
      {"XDG variables", xdg + "/c", xdg + "/s", home, xdg + "/c/veltan", xdg + "/s/veltan"},
      {"home folder", std::nullopt, std::nullopt, home, home + "/.cache/veltan",
       home + "/.config/veltan"},
      {"relative XDG values are ignored", "c", "", home, home + "/.cache/veltan",
       home + "/.config/veltan"},
      {"no HOME: the password database", std::nullopt, std::nullopt, std::nullopt,
       databaseHome + "/.cache/veltan", databaseHome + "/.config/veltan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop, so each case's variables are put back before the next case sets
    // its own.
    Environment environment;
    environment.Set("XDG_CACHE_HOME", c.xdgCache);
    environment.Set("XDG_CONFIG_HOME", c.xdgConfig);
    environment.Set("HOME", c.home);
    EXPECT_EQ(UserCacheFolder().path, c.cache);
    EXPECT_EQ(UserConfigFolder().path, c.config);
    EXPECT_TRUE(IsPrivate(c.cache));
    EXPECT_TRUE(IsPrivate(c.config));
  }
}

TEST_F(FoldersTest, EachInstanceHasAFolderOfItsOwnRemovedWhenItEnds) {
  std::string first, second;
  {
    InstanceFolder a(folder_.string()), b(folder_.string());
    first = a.Path();
    second = b.Path();
    EXPECT_NE(first, second);
    for (const std::string& path : {first, second}) {
      EXPECT_EQ(fs::path(path).parent_path(), folder_);
      EXPECT_EQ(
          fs::path(path).filename().string().rfind("run-" + std::to_string(::getpid()) + "-", 0),
          0u);
      struct stat status;
      ASSERT_EQ(0, ::stat(path.c_str(), &status));
      EXPECT_EQ(status.st_mode & 07777, 0700u);
    }
    std::ofstream(fs::path(first) / "~VelTmp1.tmp") << "a's snapshot";
  }
  EXPECT_FALSE(fs::exists(first));
  EXPECT_FALSE(fs::exists(second));
}

// Whether an instance runs is told by the lock it holds on its folder's lock file, not by its
// process number, which another process namespace or machine sharing the folder cannot see.
TEST_F(FoldersTest, FoldersWhoseLockNoOneHoldsAreRemovedAtTheNextStart) {
  // The child exits at once and is reaped, leaving a process number that names no running process
  // here.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ::waitpid(child, nullptr, 0);  // its pid now names no process here
  const std::string gone = std::to_string(child);
  const std::string mine = std::to_string(::getpid());
  struct Case {
    std::string name;
    enum { Unlocked, Held, NoLockFile } lock;
    int daysUnchanged;
    bool kept;
  };
  // An unheld instance.lock means removal whatever the pid, even this process's own, and a held
  // one means the folder is kept. Without a lock file only age and pid decide: two days unchanged
  // with a vanished pid is removed, a fresh folder or pid 1 stays. Other names stay.
  const std::vector<Case> cases = {
      {"run-" + gone + "-Ab3dEf", Case::Unlocked, 0, false},
      {"run-" + mine + "-Ab3dEf", Case::Unlocked, 0, false},  // a dead one that had our number
      {"run-" + gone + "-Cd4eFg", Case::Held, 0, true},       // runs where its pid is not seen
      {"run-1-Cd4eFg", Case::Held, 0, true},
      // Left by a version without locks (or being made right now): only when plainly abandoned.
      {"run-" + gone + "-Gh5iJk", Case::NoLockFile, 0, true},
      {"run-" + gone + "-Lm6nOp", Case::NoLockFile, 2, false},
      {"run-1-Lm6nOp", Case::NoLockFile, 2, true},  // pid 1 always runs
      {"run-x-Ab3dEf", Case::Unlocked, 0, true},    // not an instance's name
      {"keep", Case::Unlocked, 0, true},
  };
  std::vector<int> held;
  for (const Case& c : cases) {
    fs::create_directory(Path(c.name));
    std::ofstream(Path(c.name) / "~VelTmp1.tmp") << "snapshot";
    if (c.lock != Case::NoLockFile) {
      std::ofstream(Path(c.name) / "instance.lock");
      if (c.lock == Case::Held) {
        // The lock is taken through its own open file description, so flock sees a separate holder
        // even inside this process.
        const int fd = ::open((Path(c.name) / "instance.lock").c_str(), O_RDONLY);
        ASSERT_EQ(0, ::flock(fd, LOCK_EX));
        held.push_back(fd);
      }
    }
    // The folder's time is set after its files are written, because creating entries would reset
    // it to now.
    const auto when = fs::file_time_type::clock::now() - std::chrono::hours(24 * c.daysUnchanged);
    fs::last_write_time(Path(c.name), when);
  }
  std::ofstream(Path("~VelTmpC.tmp")) << "shared clipboard";

  InstanceFolder started(folder_.string());
  for (const Case& c : cases) EXPECT_EQ(fs::exists(Path(c.name)), c.kept) << c.name;
  EXPECT_TRUE(fs::exists(Path("~VelTmpC.tmp")));
  // The running instance's own folder is held as well.
  EXPECT_EQ(InstanceFolder::RemoveStale(folder_.string()), 0);
  EXPECT_TRUE(fs::exists(started.Path()));
  for (const int fd : held) ::close(fd);
  // With the held descriptors closed, both Held folders become removable, giving 2. started's
  // folder stays because started still holds its lock.
  EXPECT_EQ(InstanceFolder::RemoveStale(folder_.string()), 2);
  EXPECT_TRUE(fs::exists(started.Path()));
}

}  // namespace
}  // namespace veltan
