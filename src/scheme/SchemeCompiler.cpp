#include "scheme/SchemeCompiler.h"

#include <algorithm>
#include <tuple>

#include "scheme/Catalogue.h"
#include "scheme/LinePieces.h"

namespace veltan {

namespace {

enum Direction { kRight, kLeft, kUp, kDown };

constexpr int kDx[] = {1, -1, 0, 0};
constexpr int kDy[] = {0, 0, -1, 1};
constexpr Direction kOpposite[] = {kLeft, kRight, kDown, kUp};

constexpr unsigned kSideOf[] = {kSideRight, kSideLeft, kSideUp, kSideDown};  // by Direction

bool OpenTowards(int code, Direction side) { return OpenSides(code) & kSideOf[side]; }

// The arrow whose head points in `d`: right 1, left 2, up 3, down 4.
int ArrowFor(Direction d) { return d == kRight ? 1 : d == kLeft ? 2 : d == kUp ? 3 : 4; }
Direction ArrowDirection(int code) {
  return code == 1 ? kRight : code == 2 ? kLeft : code == 3 ? kUp : kDown;
}

constexpr int kStaticCodes[] = {17, 18, 19, 20, 21, 30, 32, 38, 39,
                                40, 41, 42, 43, 44, 45, 47, 48, 76};
constexpr int kDynamicCodes[] = {22, 23, 24, 25, 26, 27, 28, 29, 31, 46, 49,
                                 50, 51, 52, 53, 54, 55, 64, 91, 92, 93};

class Compiler {
 public:
  Compiler(Scheme& scheme, CompileStatistics& statistics)
      : scheme_(scheme),
        statistics_(statistics),
        count_(scheme.BlockCount()),
        work_(count_),
        listed_(count_, false) {}

  CompileResult Run() {
    if (count_ == 0) return CompileResult::Empty;
    scheme_.ErrorList.clear();
    scheme_.Compiled.reset();
    for (int i = 0; i < count_; ++i) traced_.push_back(scheme_.Block(i + 1));
    TraceConnections();
    if (!scheme_.ErrorList.empty()) return CompileResult::Failed;
    const ConnectionMatrix connections = work_;
    CheckScheme();
    if (!scheme_.ErrorList.empty()) return CompileResult::Failed;
    EliminateLoops(kStaticCodes);
    EliminateLoops(kDynamicCodes);
    if (!OrderBlocks(connections)) return CompileResult::Failed;
    CompiledScheme compiled;
    compiled.BlocksByNumber = traced_;
    compiled.OrderList = order_;
    compiled.Connections = connections;
    scheme_.Compiled = std::move(compiled);
    return CompileResult::Ok;
  }

 private:
  void Error(int column, int row, SchemeFault fault) {
    if (const BlockObject* block = scheme_.BlockAt(column, row))
      scheme_.AddError({block->Column, block->Row}, fault);
    else  // a path that leaves the grid is flagged at the border
      scheme_.AddError({static_cast<std::uint8_t>(std::clamp(column, 0, kGridSize - 1)),
                        static_cast<std::uint8_t>(std::clamp(row, 0, kGridSize - 1))},
                       fault);
  }
  void ErrorAtBlock(int i, SchemeFault fault) {
    scheme_.AddError({traced_[i]->Column, traced_[i]->Row}, fault);
  }

  // A path may start at a neighbour in direction d when it is the matching arrow or a piece open
  // back towards the block.
  bool StartsPath(int column, int row, Direction d) const {
    const int code = scheme_.Cell(column, row);
    return code == ArrowFor(d) || (IsLinePiece(code) && OpenTowards(code, kOpposite[d]));
  }

  void TraceConnections() {
    for (int s = 0; s < count_; ++s) {
      const BlockObject* block = traced_[s];
      const int x = block->Column, y = block->Row;
      std::vector<std::tuple<int, int, Direction>> starts;
      if (IsOneCellElement(block->Code)) {
        for (Direction d : {kRight, kLeft, kDown, kUp})
          starts.emplace_back(x + kDx[d], y + kDy[d], d);
      } else {
        for (int i = 0; i < 3; ++i) {
          starts.emplace_back(x + 3, y + i, kRight);
          starts.emplace_back(x + i, y + 3, kDown);
          starts.emplace_back(x + i, y - 1, kUp);
          starts.emplace_back(x - 1, y + i, kLeft);
        }
      }
      for (auto [c, r, d] : starts)
        if (StartsPath(c, r, d)) Follow(s, c, r, d);
    }
  }

  // Follows every branch of a line from (column, row), entered travelling in direction d.
  //
  // Each start is followed in full, as if alone, except where it meets a state (a cell entered
  // in a direction) that another source's trace went through. Two outputs whose lines join
  // always lead one trace back along the other's line to where it leaves its block, which is an
  // error, so such a scheme fails; and what lies beyond that state was followed once already,
  // with every error there reported. So the errors are the same as with a trace per start on its
  // own, and every state is followed by at most the starts of one source: the compile is linear in
  // the cells.
  void Follow(int source, int column, int row, Direction d) {
    const int start = starts_++;
    pending_.assign(1, {column, row, d});
    while (!pending_.empty()) {
      const auto [c, r, dir] = pending_.back();
      pending_.pop_back();
      Mark& mark = marks_[StateIndex(c, r, dir)];
      if (mark.start == start) continue;  // a path never crosses a cell twice alike
      if (mark.start >= 0 && mark.source != source) continue;
      mark = {source, start};
      ++statistics_.traceVisits;
      const int code = scheme_.Cell(c, r);
      if (!Scheme::InGrid(c, r) || !IsConnector(code)) {
        Error(c, r,
              !Scheme::InGrid(c, r) ? SchemeFault::LineLeavesGrid
              : code == 0           ? SchemeFault::LineEndsInEmptyCell
                                    : SchemeFault::LineMeetsBlockWithoutArrow);
        continue;
      }
      if (IsArrow(code)) {
        Arrive(source, c, r, code);
        continue;
      }
      if (!OpenTowards(code, kOpposite[dir])) {
        Error(c, r, SchemeFault::LinesDoNotJoin);  // entered through a closed side
        continue;
      }
      if (code == 5 || code == 6 || code == 11) {
        pending_.push_back({c + kDx[dir], r + kDy[dir], dir});
        continue;
      }
      for (Direction out : {kRight, kLeft, kUp, kDown})
        if (out != kOpposite[dir] && OpenTowards(code, out))
          pending_.push_back({c + kDx[out], r + kDy[out], out});
    }
  }

  void Arrive(int source, int column, int row, int arrow) {
    const Direction head = ArrowDirection(arrow);
    const int tc = column + kDx[head], tr = row + kDy[head];
    const BlockObject* target =
        IsBlockObjectCode(scheme_.Cell(tc, tr)) ? scheme_.BlockAt(tc, tr) : nullptr;
    if (!target) {
      Error(column, row, SchemeFault::ArrowPointsAtNothing);
      return;
    }
    const int code = target->Code;
    const bool minus =
        (arrow == 3 && (code == 18 || code == 20)) || (arrow == 4 && (code == 19 || code == 20));
    work_.At(source, target->Number - 1) = minus ? 2 : 1;
  }

  int InputCount(int i) const {
    int n = 0;
    for (int j = 0; j < count_; ++j)
      if (j != i && work_.At(j, i) != 0) ++n;
    return n;
  }
  int Degree(int i) const {
    int n = InputCount(i);
    for (int j = 0; j < count_; ++j)
      if (j != i && work_.At(i, j) != 0) ++n;
    return n;
  }
  void List(int i) {
    if (listed_[i]) return;
    listed_[i] = true;
    order_.push_back(static_cast<std::uint8_t>(i + 1));
  }
  void ClearRow(int i) {
    for (int j = 0; j < count_; ++j) work_.At(i, j) = 0;
  }

  // Every block is checked on the traced connections; only then do the sources leave the loop
  // analysis (clearing a source's row first would hide it from the blocks it feeds).
  void CheckScheme() {
    for (int i = 0; i < count_; ++i) {
      const int code = traced_[i]->Code;
      // One input for the one-input blocks up to 55; the controlled integrators and the relay
      // contacts (50..53) take a signal and a control input.
      if (IsLargeBlock(code) && code <= 55 && InputFamilyOf(code) == InputFamily::Single &&
          InputCount(i) > 1)
        ErrorAtBlock(i, SchemeFault::SeveralInputs);
      if (IsTestSource(code) && InputCount(i) > 0) ErrorAtBlock(i, SchemeFault::SourceWithInput);
      if (code == kPhasePlane && (InputCount(i) != 1 || Degree(i) > 1))
        ErrorAtBlock(i, SchemeFault::PhasePlaneInputs);
    }
    for (int i = 0; i < count_; ++i) {
      const int code = traced_[i]->Code;
      if (IsTestSource(code)) {
        List(i);
        ClearRow(i);
      }
    }
  }

  // Blocks that feed themselves become loop cuts: computed first, their loops opened.
  void CutSelfLoops() {
    for (int k = 0; k < count_; ++k) {
      if (work_.At(k, k) == 0) continue;
      ClearRow(k);
      for (int j = 0; j < count_; ++j) work_.At(j, k) = 0;
      List(k);
    }
  }

  void CollapseBlock(int i, int& largestDegree) {
    std::vector<int> predecessors, successors;
    for (int j = 0; j < count_; ++j) {
      if (j == i) continue;
      if (work_.At(j, i) != 0) predecessors.push_back(j);
      if (work_.At(i, j) != 0) successors.push_back(j);
    }
    for (int p : predecessors)
      for (int s : successors) {
        work_.At(p, i) = 0;
        work_.At(i, s) = 0;
        work_.At(p, s) = 1;
        largestDegree = std::max({largestDegree, Degree(p), Degree(s)});
      }
    CutSelfLoops();
  }

  template <size_t N>
  void EliminateLoops(const int (&codes)[N]) {
    CutSelfLoops();
    int largestDegree = 2;
    for (int bound = 2; bound <= largestDegree; ++bound) {
      for (int i = 0; i < count_; ++i) {
        const int degree = Degree(i);
        largestDegree = std::max(largestDegree, degree);
        if (degree <= bound &&
            std::find(std::begin(codes), std::end(codes), traced_[i]->Code) != std::end(codes))
          CollapseBlock(i, largestDegree);
      }
    }
  }

  // Appends every block whose predecessors are all listed, until all are. A loop that the cuts
  // could not open stops the ordering and marks its blocks.
  bool OrderBlocks(const ConnectionMatrix& connections) {
    while (static_cast<int>(order_.size()) < count_) {
      bool progress = false;
      for (int i = 0; i < count_; ++i) {
        if (listed_[i]) continue;
        bool ready = true;
        for (int j = 0; j < count_ && ready; ++j)
          if (j != i && connections.At(j, i) != 0 && !listed_[j]) ready = false;
        if (ready) {
          List(i);
          progress = true;
        }
      }
      if (!progress) {
        for (int i = 0; i < count_; ++i)
          if (!listed_[i]) ErrorAtBlock(i, SchemeFault::UnbrokenLoop);
        return false;
      }
    }
    return true;
  }

  // A cell one beyond the grid on each side, entered in one of four directions.
  struct State {
    int column, row;
    Direction direction;
  };
  static constexpr int kSpan = kGridSize + 2;
  static int StateIndex(int column, int row, Direction d) {
    return ((column + 1) * kSpan + (row + 1)) * 4 + d;
  }
  // The start (numbered over the whole compile) and source whose trace last went through a
  // state; start -1: none yet.
  struct Mark {
    int source = -1, start = -1;
  };

  Scheme& scheme_;
  CompileStatistics& statistics_;
  int count_;
  std::vector<Mark> marks_ = std::vector<Mark>(kSpan * kSpan * 4);
  std::vector<State> pending_;
  int starts_ = 0;
  std::vector<BlockObject*> traced_;
  ConnectionMatrix work_;
  std::vector<bool> listed_;
  std::vector<std::uint8_t> order_;
};

}  // namespace

CompileResult CompileScheme(Scheme& scheme, CompileStatistics* statistics) {
  CompileStatistics ignored;
  return Compiler(scheme, statistics ? *statistics : ignored).Run();
}

bool LinkScheme(Scheme& scheme) {
  if (!scheme.Compiled) return false;
  CompiledScheme& compiled = *scheme.Compiled;
  bool constantStepOnly = false;
  for (BlockObject* block : compiled.BlocksByNumber) {
    block->LinkInputs(block->Number, compiled.Connections, compiled.BlocksByNumber);
    constantStepOnly = constantStepOnly || IsConstantStepCode(block->Code);
  }
  compiled.RunOrder.clear();
  for (std::uint8_t number : compiled.OrderList)
    compiled.RunOrder.push_back(compiled.BlocksByNumber[number - 1]);
  scheme.Marked.Clear();
  return constantStepOnly;
}

void ReleaseCompiled(Scheme& scheme) { scheme.Compiled.reset(); }

}  // namespace veltan
