/*
 * Tests WriteFileAtomically, which replaces a file by writing a temporary file beside it, and the
 * helpers around it. It covers the rule for following symbolic links in shared folders, clean-up
 * of temporaries left by killed saves, keeping a file's permission bits and owner, writing devices
 * and pipes in place, and the bounded readers. The fixture writes old content, lists a folder so
 * that a stray temporary shows up, and reads permission bits. PlantedLinkCliTest runs veltan-cli
 * end to end. Cases that need files owned by users 65534 or 4321 run only as the superuser.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "scheme/AtomicFile.h"
#include "support/CliRunner.h"
#include "support/HostileFiles.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::FinishesInTime;
using testing::KilledMidWrite;
using testing::ReadText;

class AtomicFileTest : public testing::TempFolderTest {
 protected:
  void WriteOld(const fs::path& path, const std::string& text = "old content") {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Every name in the folder (a temporary file left behind would show here).
  std::vector<std::string> Names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    // Sorted so that comparisons with a literal list do not depend on directory order.
    std::sort(names.begin(), names.end());
    return names;
  }
  mode_t Mode(const fs::path& path) const {
    struct stat status;
    EXPECT_EQ(0, ::stat(path.c_str(), &status));
    // Masks off the file-type bits, keeping the permission, setuid, setgid and sticky bits.
    return status.st_mode & 07777;
  }
};

TEST_F(AtomicFileTest, ALinkedTargetIsWrittenThroughAndTheLinkStays) {
  fs::create_directory(Path("real"));
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link name -> what it holds
    std::string written;                                     // the file that gets the content
  };
  // Each case writes through its first link. A relative link target resolves from the link's own
  // folder, so "real/b.shm" leads into real. The links must stay links, and the content must land
  // in the final target.
  const std::vector<Case> cases = {
      {"absolute link", {{"a.shm", Path("real/a.shm").string()}}, "real/a.shm"},
      {"relative link into another folder", {{"b.shm", "real/b.shm"}}, "real/b.shm"},
      {"chain of two links", {{"c.shm", "c2.shm"}, {"c2.shm", "real/c.shm"}}, "real/c.shm"},
      {"link to a file not made yet", {{"d.shm", "real/new.shm"}}, "real/new.shm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, target] : c.links) fs::create_symlink(target, Path(link));
    // The last case has no target yet, and the write must create it through the link.
    if (std::string(c.name) != "link to a file not made yet") WriteOld(Path(c.written));
    WriteFileAtomically(Path(c.links.front().first).string(), std::string("new"));
    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
      EXPECT_EQ(fs::read_symlink(Path(link)).string(), target);
    }
    EXPECT_EQ(ReadText(Path(c.written)), "new");
  }
  // Only the four targets end up in real, so no temporary file is left there.
  EXPECT_EQ(Names(Path("real")), (std::vector<std::string>{"a.shm", "b.shm", "c.shm", "new.shm"}));
}

// A user's file in a shared folder, and links that someone planted beside it.
TEST_F(AtomicFileTest, LinksInASharedStickyFolderAreFollowedOnlyWhenTheRuleAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user can only be made by the superuser";
  constexpr uid_t kOther = 65534;
  const uid_t me = ::geteuid();
  struct Case {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
  };
  // In a sticky folder that everyone may write, a link is followed only if it belongs to the
  // writing user or to the folder's owner. Without the sticky bit, or in a folder only its owner
  // writes, any link is followed.
  const std::vector<Case> cases = {
      {"another user's link in a sticky folder open to all", 01777, me, kOther, false},
      {"the user's own link there", 01777, me, me, true},
      {"a link of the folder's owner", 01777, kOther, kOther, true},
      {"a folder open to all without the sticky bit", 0777, me, kOther, true},
      {"a sticky folder only its owner writes", 01755, me, kOther, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path shared = Path("shared" + std::to_string(n++));
    fs::create_directory(shared);
    WriteOld(shared / "victim.txt", "the victim's data");
    fs::create_symlink("victim.txt", shared / "out.csv");
    ASSERT_EQ(0, ::lchown((shared / "out.csv").c_str(), c.linkOwner, c.linkOwner));
    ASSERT_EQ(0, ::chown(shared.c_str(), c.folderOwner, c.folderOwner));
    ASSERT_EQ(0, ::chmod(shared.c_str(), c.folderMode));
    if (c.followed) {
      WriteFileAtomically((shared / "out.csv").string(), std::string("t,y\n"));
      EXPECT_EQ(ReadText(shared / "victim.txt"), "t,y\n");
    } else {
      try {
        WriteFileAtomically((shared / "out.csv").string(), std::string("t,y\n"));
        ADD_FAILURE() << "the planted link was followed";
      } catch (const std::runtime_error& error) {
        // The refusal must name the link's owner, here as "user 65534".
        EXPECT_NE(std::string(error.what()).find("user 65534"), std::string::npos) << error.what();
      }
      EXPECT_EQ(ReadText(shared / "victim.txt"), "the victim's data");
      // OutputTarget applies the same rule on its own and throws for the same link.
      EXPECT_THROW(OutputTarget((shared / "out.csv").string()), std::runtime_error);
    }
    EXPECT_TRUE(fs::is_symlink(shared / "out.csv"));
    // The shared folder ends with exactly its two entries, so no temporary file is left on either
    // path.
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"out.csv", "victim.txt"}));
  }
  // The rule holds at every link of a path: the user's own link leading to a planted one, and a
  // planted link to a folder (an output folder such as simulate's --svg DIR).
  const fs::path shared = Path("shared0");
  // mine.csv is the user's own link outside the shared folder, but it leads to shared0's planted
  // out.csv, so the write must still fail.
  fs::create_symlink((shared / "out.csv").string(), Path("mine.csv"));
  EXPECT_THROW(WriteFileAtomically(Path("mine.csv").string(), std::string("x")),
               std::runtime_error);
  EXPECT_EQ(ReadText(shared / "victim.txt"), "the victim's data");
  fs::create_directory(Path("victims"));
  // A planted link to a folder fails a write beneath it, and the folder it points at stays empty.
  fs::create_symlink(Path("victims"), shared / "graphs");
  ASSERT_EQ(0, ::lchown((shared / "graphs").c_str(), kOther, kOther));
  EXPECT_THROW(WriteFileAtomically((shared / "graphs" / "block1.svg").string(), std::string("x")),
               std::runtime_error);
  EXPECT_TRUE(fs::is_empty(Path("victims")));
}

// The whole road: veltan-cli's outputs in a shared folder where another user planted links to
// the user's own files.
class PlantedLinkCliTest : public testing::CliFolderTest {};

TEST_F(PlantedLinkCliTest, SimulateAndTfRefuseAnotherUsersLinksInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "links of another user can only be made by the superuser";
  const std::string example = std::string(VELTAN_DATA_DIR) + "/examples/closed-loop.shm";
  const fs::path shared = Path("shared");
  fs::create_directory(shared);
  ASSERT_EQ(0, ::chmod(shared.c_str(), 01777));
  // Each victim file is reached through a link in the sticky, open-to-all shared folder, and that
  // link is then given to user 65534.
  for (const char* name : {"out.csv", "CfFile.txt"}) {
    std::ofstream(Path(std::string("victim-") + name)) << "the victim's data";
    fs::create_symlink(Path(std::string("victim-") + name), shared / name);
    ASSERT_EQ(0, ::lchown((shared / name).c_str(), 65534, 65534));
  }
  const testing::CliResult simulate =
      Cli({"simulate", example, "--csv", (shared / "out.csv").string()});
  EXPECT_NE(simulate.status, 0);
  // The short "Cannot write" line is expected on standard output and the reason naming the link's
  // owner on standard error.
  EXPECT_NE(simulate.out.find("error: Cannot write " + (shared / "out.csv").string()),
            std::string::npos)
      << simulate.out;
  EXPECT_NE(simulate.err.find("belongs to user 65534"), std::string::npos) << simulate.err;

  // tf runs with VELTAN_PROGRAM_DIR set to the shared folder that holds the planted CfFile.txt. It
  // must exit with failure and leave both victims unchanged.
  const std::string command = "VELTAN_PROGRAM_DIR=" + testing::Quote(shared.string()) + " " +
                              testing::Quote(VELTAN_CLI) + " tf " + testing::Quote(example) +
                              " --entry 1 >/dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
  for (const char* name : {"out.csv", "CfFile.txt"})
    EXPECT_EQ(ReadText(Path(std::string("victim-") + name)), "the victim's data") << name;
}

TEST_F(AtomicFileTest, NamesUpToTheSystemsLimitCanBeSaved) {
  // The lengths include ".shm", so 255 is a full-length name. The second write replaces an
  // existing file, so whatever temporary name it uses must fit as well.
  for (const size_t length : {200, 244, 250, 255}) {
    SCOPED_TRACE(length);
    const fs::path path = Path(std::string(length - 4, 'n') + ".shm");
    WriteFileAtomically(path.string(), std::string("first"));
    WriteFileAtomically(path.string(), std::string("second"));
    EXPECT_EQ(ReadText(path), "second");
  }
  // Four files and no temporaries remain.
  EXPECT_EQ(Names(folder_).size(), 4u);
}

TEST_F(AtomicFileTest, TheNextSaveRemovesWhatKilledSavesLeftAndNothingElse) {
  const fs::path path = Path("scheme.shm");
  const fs::path other = Path("other.shm");
  WriteOld(path);
  const std::string big(100000, 'x');
  auto leftovers = [&] {
    std::vector<std::string> names = Names(folder_);
    std::erase_if(names, [](const std::string& name) { return !name.ends_with(".tmp"); });
    return names;
  };
  // Two saves of the target and one of another file die mid-write, leaving their temporary files.
  for (const fs::path& target : {path, path, other})
    ASSERT_TRUE(KilledMidWrite([&] { WriteFileAtomically(target.string(), big); }, 1000));
  // The killed saves never reached the target, so it still holds its old content.
  EXPECT_EQ(ReadText(path), "old content");
  std::vector<std::string> left = leftovers();
  ASSERT_EQ(left.size(), 3u);
  // Temporary names stay within 40 characters whatever the target's name. other.shm's temporary is
  // found by its name starting with other.shm.
  for (const std::string& name : left) EXPECT_LE(name.size(), 40u) << name;
  const auto otherTarget = std::find_if(left.begin(), left.end(), [](const std::string& name) {
    return name.starts_with("other.shm");
  });
  ASSERT_NE(otherTarget, left.end());
  const std::string othersTemporary = *otherTarget;
  left.erase(otherTarget);

  // One of the target's files is held as a running save holds it; the other goes.
  const int held = ::open(Path(left[0]).c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  // An exclusive flock marks left[0] as in use. The next save of scheme.shm removes the unheld
  // leftover of its own but leaves this one and other.shm's.
  ASSERT_EQ(0, ::flock(held, LOCK_EX));
  WriteFileAtomically(path.string(), std::string("saved"));
  EXPECT_EQ(leftovers(), (std::vector<std::string>{othersTemporary, left[0]}));
  ::close(held);
  // Once the lock is released, the next save removes that file too.
  WriteFileAtomically(path.string(), std::string("saved again"));
  EXPECT_EQ(leftovers(), std::vector<std::string>{othersTemporary});
  EXPECT_EQ(ReadText(path), "saved again");

  // What only looks like a temporary file of ours stays: a folder, a link, someone else's file.
  const std::string name = othersTemporary;
  // The same name is reused for a folder, a link and a file of user 65534, and
  // RemoveStaleTemporaries leaves each of them, reporting 0. Only an ordinary file of the user is
  // removed, giving 1.
  ASSERT_TRUE(fs::remove(Path(name)));
  fs::create_directory(Path(name));
  EXPECT_EQ(RemoveStaleTemporaries(other.string()), 0);
  fs::remove(Path(name));
  fs::create_symlink("scheme.shm", Path(name));
  EXPECT_EQ(RemoveStaleTemporaries(other.string()), 0);
  // The link pointed at scheme.shm, and that file's content must be untouched.
  EXPECT_EQ(ReadText(path), "saved again");
  fs::remove(Path(name));
  if (::geteuid() == 0) {
    WriteOld(Path(name));
    ASSERT_EQ(0, ::chown(Path(name).c_str(), 65534, 65534));
    EXPECT_EQ(RemoveStaleTemporaries(other.string()), 0);
    fs::remove(Path(name));
  }
  WriteOld(Path(name));
  EXPECT_EQ(RemoveStaleTemporaries(other.string()), 1);
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask) {
  // Each mode, read-only 0444 included, survives the replacement.
  for (const mode_t mode : {0600, 0640, 0444, 0755}) {
    SCOPED_TRACE(mode);
    const fs::path path = Path("mode" + std::to_string(mode));
    WriteOld(path);
    ASSERT_EQ(0, ::chmod(path.c_str(), mode));
    WriteFileAtomically(path.string(), std::string("new"));
    EXPECT_EQ(Mode(path), mode);
    EXPECT_EQ(ReadText(path), "new");
  }
  const mode_t previous = ::umask(027);
  // umask is process-wide, so it is restored straight after the one write.
  WriteFileAtomically(Path("fresh").string(), std::string("new"));
  ::umask(previous);
  // A new file ends with 0666 less the umask: 0666 & ~027 = 0640.
  EXPECT_EQ(Mode(Path("fresh")), 0640u);
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsOwnerWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file to another user";
  const fs::path path = Path("theirs.shm");
  WriteOld(path);
  // Owner and group are set to different numbers, so that each one is checked on its own.
  ASSERT_EQ(0, ::chown(path.c_str(), 4321, 4322));
  WriteFileAtomically(path.string(), std::string("new"));
  struct stat status;
  ASSERT_EQ(0, ::stat(path.c_str(), &status));
  EXPECT_EQ(status.st_uid, 4321u);
  EXPECT_EQ(status.st_gid, 4322u);
}

TEST_F(AtomicFileTest, AFailedWriteKeepsThePreviousFileAndLeavesNothingBehind) {
  const fs::path path = Path("kept.shm");
  WriteOld(path);
  {
    FileSizeLimit full(64);  // the disk fills up after 64 bytes
    try {
      WriteFileAtomically(path.string(), std::string(1000, 'x'));
      ADD_FAILURE() << "a write past the limit succeeded";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
  }
  // The failed write left the old content in place.
  EXPECT_EQ(ReadText(path), "old content");
  fs::create_directory(Path("folder.shm"));
  EXPECT_THROW(WriteFileAtomically(Path("folder.shm").string(), std::string("x")),
               std::runtime_error);
  EXPECT_THROW(WriteFileAtomically(Path("missing/x.shm").string(), std::string("x")),
               std::runtime_error);
  // After the three failures only the two original entries remain and folder.shm is empty, so no
  // temporary file was left anywhere.
  EXPECT_EQ(Names(folder_), (std::vector<std::string>{"folder.shm", "kept.shm"}));
  EXPECT_TRUE(fs::is_empty(Path("folder.shm")));
}

TEST_F(AtomicFileTest, DevicesAndPipesAreWrittenInPlace) {
  // /dev/null stays a character device, because devices are written directly and not replaced.
  // /dev/full fails every write, so the error reaches the caller.
  EXPECT_NO_THROW(WriteFileAtomically("/dev/null", std::string("gone")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_THROW(WriteFileAtomically("/dev/full", std::string("no room")), std::runtime_error);

  const std::string fifo = Path("pipe.csv").string();
  ASSERT_TRUE(testing::MakeFifo(fifo));
  // Without a reader the write is refused at once instead of waiting for one.
  EXPECT_TRUE(FinishesInTime([&] {
    try {
      WriteFileAtomically(fifo, std::string("nobody listens"));
      return false;
    } catch (const std::runtime_error&) {
      return true;
    }
  }));
  std::string received;
  std::thread reader([&] {
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    char buffer[64];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    ::close(fd);
  });
  // The reader may not have opened its end yet: the write is refused until it has.
  bool written = false;
  // Up to 500 tries 10 ms apart, about five seconds, while the reader thread opens its end.
  for (int attempt = 0; attempt < 500 && !written; ++attempt) {
    try {
      WriteFileAtomically(fifo, std::string("a,b\n1,2\n"));
      written = true;
    } catch (const std::runtime_error&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // join returns once the reader sees end of file, which comes after the writer has closed the
  // pipe.
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(received, "a,b\n1,2\n");
  EXPECT_TRUE(fs::is_fifo(fifo));

  // Standard output that is a pipe, named through the process's own descriptors.
  int ends[2];
  ASSERT_EQ(0, ::pipe(ends));
  const pid_t child = ::fork();
  // In the child, standard output becomes the pipe's write end, so /dev/stdout leads through
  // descriptor 1 to a pipe. Exit status 1 reports a refused write.
  if (child == 0) {
    ::dup2(ends[1], 1);
    ::close(ends[0]);
    ::close(ends[1]);
    try {
      WriteFileAtomically("/dev/stdout", std::string("t,y\n"));
    } catch (const std::runtime_error&) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string piped;
  char buffer[64];
  // The parent closed its write end first, so this loop sees end of file once the child exits.
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) piped.append(buffer, n);
  ::close(ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(piped, "t,y\n");
}

TEST_F(AtomicFileTest, ReadersTakeOnlyRegularFilesAndKeepToTheirLimit) {
  const std::string fifo = Path("pipe.shm").string();
  ASSERT_TRUE(testing::MakeFifo(fifo));
  fs::create_directory(Path("folder.shm"));
  for (const std::string& path : {fifo, std::string("/dev/zero"), Path("folder.shm").string(),
                                  Path("missing.shm").string()}) {
    SCOPED_TRACE(path);
    // A pipe, a device, a folder and a missing path are each refused by all three functions.
    EXPECT_FALSE(IsRegularFile(path));
    // A pipe without a writer would block an ordinary open forever.
    EXPECT_TRUE(FinishesInTime(
        [&] { return !ReadWholeFile(path, 1 << 20) && !ReadFileStart(path, 1 << 20); }));
  }
  WriteOld(Path("ten"), "0123456789");
  fs::create_symlink("ten", Path("link"));
  // A link to a regular file counts as a regular file.
  EXPECT_TRUE(IsRegularFile(Path("link").string()));
  using Bytes = std::vector<std::uint8_t>;
  const Bytes ten{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(ReadWholeFile(Path("link").string(), 10), ten);
  // ReadWholeFile gives nothing when the file exceeds the limit: ten bytes with a limit of 9 give
  // nullopt, and a limit of 10 gives all ten.
  EXPECT_EQ(ReadWholeFile(Path("ten").string(), 9), std::nullopt);
  // ReadFileStart instead cuts the content at the limit, and a limit past the end gives the whole
  // file.
  EXPECT_EQ(ReadFileStart(Path("ten").string(), 4), (Bytes{'0', '1', '2', '3'}));
  EXPECT_EQ(ReadFileStart(Path("ten").string(), 100), ten);
}

}  // namespace
}  // namespace veltan
