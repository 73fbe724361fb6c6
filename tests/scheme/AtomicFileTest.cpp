#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "scheme/AtomicFile.h"
#include "support/HostileFiles.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;
using testing::FileSizeLimit;
using testing::FinishesInTime;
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
    std::sort(names.begin(), names.end());
    return names;
  }
  mode_t Mode(const fs::path& path) const {
    struct stat status;
    EXPECT_EQ(0, ::stat(path.c_str(), &status));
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
  const std::vector<Case> cases = {
      {"absolute link", {{"a.shm", Path("real/a.shm").string()}}, "real/a.shm"},
      {"relative link into another folder", {{"b.shm", "real/b.shm"}}, "real/b.shm"},
      {"chain of two links", {{"c.shm", "c2.shm"}, {"c2.shm", "real/c.shm"}}, "real/c.shm"},
      {"link to a file not made yet", {{"d.shm", "real/new.shm"}}, "real/new.shm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [link, target] : c.links) fs::create_symlink(target, Path(link));
    if (std::string(c.name) != "link to a file not made yet") WriteOld(Path(c.written));
    WriteFileAtomically(Path(c.links.front().first).string(), std::string("new"));
    for (const auto& [link, target] : c.links) {
      EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
      EXPECT_EQ(fs::read_symlink(Path(link)).string(), target);
    }
    EXPECT_EQ(ReadText(Path(c.written)), "new");
  }
  EXPECT_EQ(Names(Path("real")), (std::vector<std::string>{"a.shm", "b.shm", "c.shm", "new.shm"}));
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsPermissionBitsAndANewOneFollowsTheUmask) {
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
  WriteFileAtomically(Path("fresh").string(), std::string("new"));
  ::umask(previous);
  EXPECT_EQ(Mode(Path("fresh")), 0640u);
}

TEST_F(AtomicFileTest, AReplacedFileKeepsItsOwnerWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file to another user";
  const fs::path path = Path("theirs.shm");
  WriteOld(path);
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
  EXPECT_EQ(ReadText(path), "old content");
  fs::create_directory(Path("folder.shm"));
  EXPECT_THROW(WriteFileAtomically(Path("folder.shm").string(), std::string("x")),
               std::runtime_error);
  EXPECT_THROW(WriteFileAtomically(Path("missing/x.shm").string(), std::string("x")),
               std::runtime_error);
  EXPECT_EQ(Names(folder_), (std::vector<std::string>{"folder.shm", "kept.shm"}));
  EXPECT_TRUE(fs::is_empty(Path("folder.shm")));
}

TEST_F(AtomicFileTest, DevicesAndPipesAreWrittenInPlace) {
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
  for (int attempt = 0; attempt < 500 && !written; ++attempt) {
    try {
      WriteFileAtomically(fifo, std::string("a,b\n1,2\n"));
      written = true;
    } catch (const std::runtime_error&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  reader.join();
  EXPECT_TRUE(written);
  EXPECT_EQ(received, "a,b\n1,2\n");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(AtomicFileTest, ReadersTakeOnlyRegularFilesAndKeepToTheirLimit) {
  const std::string fifo = Path("pipe.shm").string();
  ASSERT_TRUE(testing::MakeFifo(fifo));
  fs::create_directory(Path("folder.shm"));
  for (const std::string& path : {fifo, std::string("/dev/zero"), Path("folder.shm").string(),
                                  Path("missing.shm").string()}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(IsRegularFile(path));
    // A pipe without a writer would block an ordinary open forever.
    EXPECT_TRUE(FinishesInTime(
        [&] { return !ReadWholeFile(path, 1 << 20) && !ReadFileStart(path, 1 << 20); }));
  }
  WriteOld(Path("ten"), "0123456789");
  fs::create_symlink("ten", Path("link"));
  EXPECT_TRUE(IsRegularFile(Path("link").string()));
  using Bytes = std::vector<std::uint8_t>;
  const Bytes ten{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(ReadWholeFile(Path("link").string(), 10), ten);
  EXPECT_EQ(ReadWholeFile(Path("ten").string(), 9), std::nullopt);
  EXPECT_EQ(ReadFileStart(Path("ten").string(), 4), (Bytes{'0', '1', '2', '3'}));
  EXPECT_EQ(ReadFileStart(Path("ten").string(), 100), ten);
}

}  // namespace
}  // namespace veltan
