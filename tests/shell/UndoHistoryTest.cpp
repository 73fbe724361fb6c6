#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "platform/Folders.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/AtomicFile.h"
#include "scheme/SchemeFile.h"
#include "shell/Editor.h"
#include "shell/UndoHistory.h"
#include "shell/Workbench.h"
#include "support/SchemeDrawing.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using testing::ReadBytes;

class UndoHistoryTest : public ::testing::Test {
 protected:
  UndoHistoryTest()
      : folder_(fs::temp_directory_path() /
                ("veltan_undo_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "_" + std::to_string(::getpid()))),
        bench_(host_),
        undo_((fs::create_directories(folder_), folder_.string())) {}
  ~UndoHistoryTest() override { fs::remove_all(folder_); }

  Scheme& scheme() { return bench_.scheme(); }
  Bytes State() { return SchemeBytes(scheme()); }
  // An editing action: snapshot, then a horizontal piece in a new column.
  void Edit(int n) {
    ASSERT_TRUE(undo_.Save(bench_));
    Put(scheme(), 2 + n, 10, kHorizontal);
  }
  std::vector<int> SnapshotLevels() const {
    std::vector<int> levels;
    for (int n = 0; n <= 9; ++n)
      if (fs::exists(undo_.SnapshotPath(n))) levels.push_back(n);
    return levels;
  }

  fs::path folder_;
  ScriptedHost host_;
  Workbench bench_;
  UndoHistory undo_;
};

TEST_F(UndoHistoryTest, TenEditsKeepNineLevelsAndUndoRedoRestoreEachState) {
  std::vector<Bytes> states{State()};
  for (int n = 1; n <= 10; ++n) {
    Edit(n);
    states.push_back(State());
  }
  EXPECT_EQ(SnapshotLevels(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // The oldest state went when the levels shifted.
  EXPECT_EQ(*ReadWholeFile(undo_.SnapshotPath(1), 1 << 20), states[1]);
  EXPECT_EQ(*ReadWholeFile(undo_.SnapshotPath(9), 1 << 20), states[9]);

  EXPECT_FALSE(undo_.CanRedo());
  for (int n = 9; n >= 1; --n) {
    ASSERT_TRUE(undo_.CanUndo());
    ASSERT_TRUE(undo_.Undo(bench_));
    EXPECT_EQ(State(), states[n]) << "undo to state " << n;
    EXPECT_TRUE(undo_.CanRedo());
  }
  EXPECT_FALSE(undo_.CanUndo());
  EXPECT_FALSE(undo_.Undo(bench_));
  EXPECT_EQ(State(), states[1]);

  for (int n = 2; n <= 10; ++n) {
    ASSERT_TRUE(undo_.Redo(bench_));
    EXPECT_EQ(State(), states[n]) << "redo to state " << n;
  }
  EXPECT_FALSE(undo_.CanRedo());
  EXPECT_FALSE(undo_.Redo(bench_));
  EXPECT_TRUE(host_.Lines("error: ").empty());

  // Undo after coming back works again from the newest level.
  ASSERT_TRUE(undo_.Undo(bench_));
  EXPECT_EQ(State(), states[9]);
}

TEST_F(UndoHistoryTest, AnEditAfterUndoDropsTheRedoHistory) {
  std::vector<Bytes> states{State()};
  for (int n = 1; n <= 4; ++n) {
    Edit(n);
    states.push_back(State());
  }
  ASSERT_TRUE(undo_.Undo(bench_));
  ASSERT_TRUE(undo_.Undo(bench_));
  EXPECT_EQ(State(), states[2]);

  Edit(20);
  const Bytes edited = State();
  EXPECT_FALSE(undo_.CanRedo());
  EXPECT_EQ(SnapshotLevels(), (std::vector<int>{0, 1, 2, 3}));  // level 4 dropped

  ASSERT_TRUE(undo_.Undo(bench_));
  EXPECT_EQ(State(), states[2]);
  ASSERT_TRUE(undo_.Undo(bench_));
  EXPECT_EQ(State(), states[1]);
  ASSERT_TRUE(undo_.Redo(bench_));
  ASSERT_TRUE(undo_.Redo(bench_));
  EXPECT_EQ(State(), edited);  // not the state undone before the edit
  EXPECT_FALSE(undo_.CanRedo());
}

TEST_F(UndoHistoryTest, AStateIsKeptOnceSoEveryUndoShowsAChange) {
  const Bytes empty = State();
  ASSERT_TRUE(undo_.Save(bench_));
  ASSERT_TRUE(undo_.Save(bench_));  // the window and the command both took one
  Put(scheme(), 5, 5, kHorizontal);
  EXPECT_EQ(SnapshotLevels(), std::vector<int>{1});
  ASSERT_TRUE(undo_.Undo(bench_));
  EXPECT_EQ(State(), empty);
  EXPECT_FALSE(undo_.CanUndo());
}

TEST_F(UndoHistoryTest, UndoLeavesRunAndKeepsNameDescriptionsAndCursor) {
  PlaceBlock(scheme(), 5, 5, 33);
  Edit(1);
  scheme().FileName = "/schemes/plant.shm";
  scheme().Descriptions[0] = "source";
  scheme().Text = "notes";
  scheme().Cursor = {40, 41};
  ASSERT_TRUE(bench_.RunCommand());
  Scheme* before = &scheme();

  ASSERT_TRUE(undo_.Undo(bench_));
  EXPECT_EQ(&scheme(), before);  // views attached to the scheme stay attached
  EXPECT_EQ(bench_.ModeWord, Regime::Edit);
  EXPECT_FALSE(scheme().Compiled.has_value());
  EXPECT_EQ(scheme().FileName, "/schemes/plant.shm");
  EXPECT_EQ(scheme().Descriptions[0], "source");
  EXPECT_EQ(scheme().Text, "");  // the text as the snapshot holds it
  EXPECT_EQ(scheme().Cursor, (GridCell{40, 41}));
  EXPECT_EQ(scheme().BlockCount(), 1);
  EXPECT_EQ(scheme().Cell(2 + 1, 10), 0);
}

TEST_F(UndoHistoryTest, DamagedSnapshotKeepsTheSchemeAndReportsTheFile) {
  Edit(1);
  Edit(2);
  const Bytes current = State();
  std::ofstream(undo_.SnapshotPath(2), std::ios::binary) << "\x05\x05\xFF";

  EXPECT_FALSE(undo_.Undo(bench_));
  EXPECT_EQ(State(), current);
  EXPECT_EQ(
      host_.Lines("error: "),
      (std::vector<std::string>{"error: Ошибка при попытке открыть файл " + undo_.SnapshotPath(2) +
                                ". Попробуйте снова. Возможно файл поврежден."}));
  // The history is where it was: nothing to redo, the damaged level still the next undo.
  EXPECT_FALSE(undo_.CanRedo());
  EXPECT_TRUE(undo_.CanUndo());
}

TEST_F(UndoHistoryTest, UndoIsRefusedWhenTheCurrentStateCannotBeKept) {
  Edit(1);
  const Bytes current = State();
  fs::create_directory(undo_.SnapshotPath(0));  // "~VelTmp0.tmp" cannot be written
  EXPECT_FALSE(undo_.Undo(bench_));
  EXPECT_EQ(State(), current);
  ASSERT_EQ(host_.Lines("error: ").size(), 1u);
  EXPECT_FALSE(undo_.CanRedo());
}

TEST_F(UndoHistoryTest, FailedSnapshotLeavesTheHistoryAsItWas) {
  Edit(1);
  fs::create_directory(undo_.SnapshotPath(2));  // a folder in the way of level 2
  std::ofstream(fs::path(undo_.SnapshotPath(2)) / "inside") << "x";
  EXPECT_FALSE(undo_.Save(bench_));
  EXPECT_NE(undo_.LastError(), "");
  Put(scheme(), 30, 30, kHorizontal);
  // Undo goes back to the last snapshot that was written.
  ASSERT_TRUE(undo_.Undo(bench_));
  EXPECT_EQ(scheme().Cell(30, 30), 0);
  EXPECT_EQ(scheme().Cell(3, 10), 0);
  EXPECT_FALSE(undo_.CanUndo());
}

TEST_F(UndoHistoryTest, StaleFilesFromAnEarlierSessionAreNeverRestored) {
  for (int n = 0; n <= 9; ++n) std::ofstream(undo_.SnapshotPath(n), std::ios::binary) << "junk";
  EXPECT_FALSE(undo_.CanUndo());
  EXPECT_FALSE(undo_.CanRedo());
  Edit(1);
  EXPECT_EQ(SnapshotLevels(), (std::vector<int>{0, 1}));
  ASSERT_TRUE(undo_.Undo(bench_));
  EXPECT_EQ(scheme().Cell(3, 10), 0);
  ASSERT_TRUE(undo_.Redo(bench_));
  EXPECT_EQ(scheme().Cell(3, 10), kHorizontal);
}

TEST_F(UndoHistoryTest, DeleteFilesRemovesSnapshotsAndTemporaryBlockFiles) {
  Edit(1);
  Edit(2);
  ASSERT_TRUE(undo_.Undo(bench_));
  for (const char* name : {"~VelTmpC.tmp", "~VelTmpU.tmp", "~VelTmpR.tmp", "keep.shm"})
    std::ofstream(folder_ / name) << "x";
  undo_.DeleteFiles();
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder_))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"keep.shm"});
  EXPECT_FALSE(undo_.CanUndo());
  EXPECT_FALSE(undo_.CanRedo());
}

// Two windows of the program side by side: each keeps its snapshots in its own instance folder
// inside the one private folder, where the clipboard file is shared.
class TwoWindowsTest : public testing::TempFolderTest {
 protected:
  struct Window {
    explicit Window(const std::string& privateFolder)
        : folder(privateFolder), bench(host), undo(folder.Path()) {}
    ScriptedHost host;
    InstanceFolder folder;
    Workbench bench;
    UndoHistory undo;
  };
  // Opens the scheme file with one block of `code`, then edits it: snapshot and a line piece.
  static void OpenAndEdit(Window& window, const std::string& path, int code) {
    Scheme scheme{BlockFamilies()};
    PlaceBlock(scheme, 4, 4, static_cast<std::uint8_t>(code));
    WriteSchemeFile(scheme, path);
    ASSERT_TRUE(window.bench.OpenScheme(path));
    ASSERT_TRUE(window.undo.Save(window.bench));
    Put(window.bench.scheme(), 20, 20, kHorizontal);
  }
};

TEST_F(TwoWindowsTest, UndoAndSaveInOneWindowNeverWriteTheOthersScheme) {
  Window first(folder_.string()), second(folder_.string());
  const std::string a = Path("a.shm").string(), b = Path("b.shm").string();
  OpenAndEdit(first, a, 30);
  OpenAndEdit(second, b, 22);
  const Bytes aOnDisk = ReadBytes(a);

  ASSERT_TRUE(first.undo.Undo(first.bench));
  ASSERT_TRUE(first.bench.SaveScheme(a));
  EXPECT_EQ(ReadBytes(a), aOnDisk);
  ASSERT_TRUE(second.undo.Undo(second.bench));
  EXPECT_EQ(SchemeBytes(second.bench.scheme()), ReadBytes(b));
  ASSERT_TRUE(first.undo.Redo(first.bench));
  EXPECT_EQ(first.bench.scheme().Cell(20, 20), kHorizontal);
  EXPECT_EQ(first.bench.scheme().BlockAt(4, 4)->Code, 30);
}

TEST_F(TwoWindowsTest, ClosingOneWindowKeepsTheOthersHistoryAndTheSharedClipboard) {
  Window first(folder_.string());
  OpenAndEdit(first, Path("a.shm").string(), 30);
  const std::string clipboard = ClipboardPath(folder_.string());
  {
    Window second(folder_.string());
    OpenAndEdit(second, Path("b.shm").string(), 22);
    Scheme& scheme = second.bench.scheme();
    scheme.Marked = MarkedRegion{4, 4, 6, 6};
    WriteFileAtomically(clipboard, BlockFileBytes(scheme, scheme.Marked));  // Copy
    second.undo.DeleteFiles();  // the window closes, and its instance with it
  }
  const auto copied = ReadWholeFile(clipboard, 1 << 20);
  ASSERT_TRUE(copied.has_value());
  first.bench.scheme().Cursor = {40, 40};
  PasteBlockBytes(*copied, first.bench.scheme());  // Paste in the window still open
  EXPECT_EQ(first.bench.scheme().BlockAt(40, 40)->Code, 22);
  ASSERT_TRUE(first.undo.Undo(first.bench));
  EXPECT_EQ(first.bench.scheme().BlockAt(4, 4)->Code, 30);
  EXPECT_EQ(first.bench.scheme().Cell(40, 40), 0);
}

// A second window that runs in another process namespace (a container sharing the home folder)
// cannot see the first one's process; its start must still leave the first one's history alone.
TEST_F(TwoWindowsTest, AWindowInAnotherProcessNamespaceKeepsItsHistory) {
  Window first(folder_.string());
  OpenAndEdit(first, Path("a.shm").string(), 30);
  const pid_t firstProcess = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWPID) != 0) ::_exit(2);
    const pid_t inside = ::fork();  // the first process of the new namespace
    if (inside == 0) {
      // The first window's process is not there to be seen from here.
      if (::kill(firstProcess, 0) == 0) ::_exit(3);
      InstanceFolder second(folder_.string());
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(inside, &status, 0);
    ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
  }
  int status = 0;
  ASSERT_EQ(child, ::waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no new process namespace may be made here";
  ASSERT_EQ(WEXITSTATUS(status), 0);

  EXPECT_TRUE(fs::exists(first.undo.SnapshotPath(1)));
  ASSERT_TRUE(first.undo.Save(first.bench)) << first.undo.LastError();
  ASSERT_TRUE(first.undo.Undo(first.bench));
  EXPECT_EQ(first.bench.scheme().Cell(20, 20), kHorizontal);
  ASSERT_TRUE(first.undo.Undo(first.bench));
  EXPECT_EQ(first.bench.scheme().Cell(20, 20), 0);
}

}  // namespace
}  // namespace veltan
