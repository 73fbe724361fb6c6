// Writes the bundled test schemes and their descriptions: make-test-schemes OUT_DIR.
//   OUT_DIR/N.sht      each test scheme whose blocks this build has (the others are named on
//                      the standard error and left out)
//   OUT_DIR/Descript.dts, OUT_DIR/Descriere.dts
//                      a heading and a text per test scheme: Russian with English, and Romanian
// make-test-schemes --check-layouts draws every scheme, standing in a built block of the same
// inputs for each block this build lacks, and checks that it compiles with the intended lines.
//
// Every scheme is drawn on the grid from blocks and lines given by their corners, compiled, and
// checked to connect exactly the blocks its lines name before it is written.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "blocks/BlockFactory.h"
#include "scheme/Catalogue.h"
#include "scheme/LinePieces.h"
#include "scheme/Scheme.h"
#include "scheme/SchemeCompiler.h"
#include "scheme/SchemeFile.h"
#include "shell/Configuration.h"

namespace veltan {
namespace {

using Params = std::vector<std::pair<const char*, double>>;

// A grid position as column c and row r; the ordering compares the column first and then the row,
// so that cells can key the map of line cells in Finish.
struct Cell {
  int c, r;
  bool operator<(const Cell& o) const { return c != o.c ? c < o.c : r < o.r; }
};

// Each direction takes the bit value of the matching side constant, so sides can be or-ed into a
// mask naming which sides of a cell a line piece opens to; kLeft | kRight, for instance, is a
// straight horizontal run.
enum Side : unsigned { kRight = kSideRight, kLeft = kSideLeft, kUp = kSideUp, kDown = kSideDown };

// Gives the reverse direction, which Line uses to turn the direction of travel into a cell into
// the side the line enters it from.
Side Opposite(Side s) { return s == kRight ? kLeft : s == kLeft ? kRight : s == kUp ? kDown : kUp; }

// A scheme drawn from blocks and lines. A line runs from the cell next to its source block
// through its corners to the arrow cell beside its target; lines of one source may share cells
// (they branch there), lines of different sources may only cross straight.
class Builder {
 public:
  // With `standIns`, a block this build lacks is replaced by a built one with the same inputs
  // (its parameters are then left alone).
  explicit Builder(bool standIns) : standIns_(standIns) {}

  // Places block code at (column, row) shifted by kMargin and returns it. The params set named
  // parameters, and a failed placement or an unknown parameter name throws.
  BlockObject* Block(int code, int column, int row, const Params& params = {}) {
    column += kMargin.c;
    row += kMargin.r;
    int placed = code;
    // A code this build cannot model either aborts the scheme through Missing, which Run catches
    // to leave the scheme out, or, with replacements allowed, is swapped for a block chosen only
    // by input family: code 30 for a single input, 92 otherwise.
    if (!IsBlockModelBuilt(code)) {
      if (!standIns_) throw Missing{code};
      placed = InputFamilyOf(code) == InputFamily::Single ? 30 : 92;
    }
    if (scheme.PlaceElement(column, row, static_cast<std::uint8_t>(placed)) != PlaceResult::Placed)
      throw std::runtime_error("block " + std::to_string(code) + " cannot be placed at (" +
                               std::to_string(column) + ", " + std::to_string(row) + ")");
    BlockObject* block = scheme.BlockAt(column, row);
    // A replaced block keeps its own parameters, since the requested names belong to the missing
    // block and could fail the lookup below.
    if (placed != code) return block;
    // Each given name must match at least one parameter record. Every matching record takes the
    // value, and a name that matches none throws, so a misspelt name stops the build instead of
    // leaving the block's own value.
    for (const auto& [name, value] : params) {
      bool found = false;
      for (auto& record : block->Parameters())
        if (record.name == name) {
          record.value = value;
          found = true;
        }
      if (!found)
        throw std::runtime_error("block " + std::to_string(code) + " has no parameter " + name);
    }
    return block;
  }

  // Records a line from block from to block to along points, corners given in unshifted grid
  // coordinates. The first point is the cell beside the source and the last is the arrow cell
  // beside the target. Nothing is placed yet: the cells are collected so that Finish can join
  // lines that share cells.
  void Line(const BlockObject* from, const BlockObject* to, const std::vector<Cell>& points) {
    if (points.size() < 2) throw std::runtime_error("a line needs at least two points");
    // Kept in a set, so two lines drawn between the same pair of blocks count as one edge in the
    // link check of Finish.
    edges_.insert({from, to});
    // Corner points are relative to kMargin, like the positions passed to Block.
    auto shifted = [](Cell cell) { return Cell{cell.c + kMargin.c, cell.r + kMargin.r}; };
    // Every cell of the line in order; the last one is the arrow.
    std::vector<Cell> cells{shifted(points[0])};
    // Walks each segment one cell at a time from a to b, appending every cell after a, since a is
    // already the last cell of the previous segment. For (8, 5) to (13, 5), this appends (9, 5)
    // through (13, 5).
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Cell a = shifted(points[i]), b = shifted(points[i + 1]);
      // Consecutive corners must share a column or a row, so every step between cells moves one
      // column or one row and has a single direction.
      if (a.c != b.c && a.r != b.r) throw std::runtime_error("a line turns only at corners");
      for (Cell at = a; at.c != b.c || at.r != b.r;) {
        at.c += b.c > at.c ? 1 : b.c < at.c ? -1 : 0;
        at.r += b.r > at.r ? 1 : b.r < at.r ? -1 : 0;
        cells.push_back(at);
      }
    }
    // Rows count downwards, so a step to a smaller row is kUp.
    auto direction = [&](size_t j) {  // of travel from cell j to cell j + 1
      const Cell a = cells[j], b = cells[j + 1];
      return b.c > a.c ? kRight : b.c < a.c ? kLeft : b.r < a.r ? kUp : kDown;
    };
    const size_t last = cells.size() - 1;
    // Every cell but the arrow gets a mask: the side it is entered from plus the side it is left
    // by. Along a run to the right the mask is kLeft | kRight; at a corner turning from rightwards
    // to downwards it is kLeft | kDown. The first cell reverses its own outgoing direction, so the
    // line is taken to leave its block straight.
    for (size_t j = 0; j < last; ++j) {
      // The first cell is open towards the source block, the others towards the cell before.
      const Side in = Opposite(direction(j == 0 ? 0 : j - 1));
      // One entry per line through the cell, tagged with the source, so that Finish can tell
      // branches of one source from crossings of two.
      cells_[cells[j]].push_back({from, in | direction(j)});
    }
    // The arrow cell keeps the direction of its last step, which decides the arrow piece Finish
    // places there.
    arrows_.push_back({cells[last], direction(last - 1)});
  }

  // Places the lines, compiles the scheme and checks that it connects exactly the drawn lines.
  void Finish() {
    // Cells are visited in Cell order, and each gets exactly one piece: all its uses are merged
    // into one side mask and one set of sources.
    for (const auto& [cell, uses] : cells_) {
      std::set<const BlockObject*> sources;
      unsigned sides = 0;
      for (const auto& [source, s] : uses) {
        sources.insert(source);
        sides |= s;
      }
      std::uint8_t code;
      // Lines of different sources may share a cell only as a plain crossing: exactly two uses
      // that between them open all four sides, a horizontal and a vertical run. Code 11 is the
      // piece placed for that crossing.
      if (sources.size() > 1) {
        if (uses.size() != 2 || (uses[0].second | uses[1].second) != (kLeft | kRight | kUp | kDown))
          throw std::runtime_error("lines of two sources meet at (" + std::to_string(cell.c) +
                                   ", " + std::to_string(cell.r) + ") without crossing");
        code = 11;
      } else {
        // Uses of one source merge into a branch. A shared trunk (kLeft | kRight) with a line
        // turning down (kLeft | kDown) gives kLeft | kRight | kDown, which LinePieceJoining must
        // turn into a piece.
        code = PieceFor(sides, cell);
      }
      Put(cell, code);
    }
    // Arrows are placed after the line pieces: 1 for rightwards travel, 2 for leftwards, 3 for
    // upwards, 4 for downwards.
    for (const auto& [cell, travel] : arrows_)
      Put(cell, travel == kRight ? 1 : travel == kLeft ? 2 : travel == kUp ? 3 : 4);
    // A failed compile lists every cell the compiler reported in the exception text, in shifted
    // grid coordinates.
    if (CompileScheme(scheme) != CompileResult::Ok) {
      std::string cells;
      for (const auto& e : scheme.ErrorList)
        cells += " (" + std::to_string(e.column) + ", " + std::to_string(e.row) + ")";
      throw std::runtime_error("the scheme does not compile; faulty cells:" + cells);
    }
    const ConnectionMatrix& connections = scheme.Compiled->Connections;
    // Counts every nonzero entry of the compiled connection matrix, for comparison with the drawn
    // edges below.
    int links = 0;
    for (int i = 0; i < connections.Size(); ++i)
      for (int j = 0; j < connections.Size(); ++j) links += connections.At(i, j) != 0;
    // Each drawn edge must be connected; block numbers start at 1, hence the index Number - 1.
    for (const auto& [from, to] : edges_)
      if (connections.At(from->Number - 1, to->Number - 1) == 0)
        throw std::runtime_error("block " + std::to_string(from->Number) +
                                 " does not reach block " + std::to_string(to->Number));
    // Every drawn edge is present by now, so any further nonzero entry means the placed pieces
    // join blocks that no drawn line names.
    if (links != static_cast<int>(edges_.size()))
      throw std::runtime_error("the lines connect more than they were drawn to");
    // The compiled data is released once checked; Run then writes builder.scheme itself.
    ReleaseCompiled(scheme);
  }

  // Thrown by Block when a code is not built and replacements are off. It is not a std::exception,
  // so Run catches it on its own to leave the scheme out without counting a failure.
  struct Missing {
    int code;
  };
  // Everything is drawn this far from the grid's corner, leaving room for the block names.
  static constexpr Cell kMargin{3, 1};

  // Public so that Run can set the scheme's text and write it after Finish.
  Scheme scheme{BlockFamilies()};

 private:
  // Returns the piece code for a side mask. A zero from LinePieceJoining means no piece opens to
  // exactly those sides, and it becomes an exception naming the cell.
  static std::uint8_t PieceFor(unsigned sides, Cell cell) {
    if (const int code = LinePieceJoining(sides)) return static_cast<std::uint8_t>(code);
    throw std::runtime_error("no line piece joins the sides at (" + std::to_string(cell.c) + ", " +
                             std::to_string(cell.r) + ")");
  }

  // Places one line piece or arrow; any result but Placed throws with the code and the cell.
  void Put(Cell cell, std::uint8_t code) {
    if (scheme.PlaceElement(cell.c, cell.r, code) != PlaceResult::Placed)
      throw std::runtime_error("element " + std::to_string(code) + " cannot be placed at (" +
                               std::to_string(cell.c) + ", " + std::to_string(cell.r) + ")");
  }

  // True for --check-layouts, where missing blocks are replaced instead of throwing Missing.
  bool standIns_;
  // Every shifted cell of every line except its arrow, with one (source, side mask) entry per line
  // through it.
  std::map<Cell, std::vector<std::pair<const BlockObject*, unsigned>>> cells_;
  // Arrow cells with the direction of travel into them, placed apart from cells_.
  std::vector<std::pair<Cell, Side>> arrows_;
  // Source and target of each drawn line, checked in Finish against the compiled connections.
  std::set<std::pair<const BlockObject*, const BlockObject*>> edges_;
};

// --- layouts ------------------------------------------------------------------------------------

struct Source {
  // A signal source block code with its parameters; a nonzero selector is placed between the
  // source and the block it feeds.
  int code;
  Params params;
  int selector = 0;  // 54..59: the signal enters the block through that selector
};

// Up to three signal lanes into one block, and a time-characteristics recorder. Lane i has its
// source at (2, 3 + 7i) and may pass a selector at (11, 3 + 7i); the block sits at (21, 10), the
// recorder at (33, 10). The recorder takes the sources of lanes 0 and 2 (when present) and the
// block's output.
void Lanes(Builder& b, const std::vector<std::optional<Source>>& lanes, int code,
           const Params& params) {
  // The lines below put the block's inputs at the arrow cells of column 20, rows 10 to 12, and
  // take its output from column 24, row 11. The recorder's inputs are at column 32, rows 10 to 12.
  BlockObject* block = b.Block(code, 21, 10, params);
  BlockObject* recorder = b.Block(62, 33, 10);
  // Lanes beyond the list or given as nullopt are skipped, so a two-input block fed by lanes 0 and
  // 2 leaves the middle input free.
  for (int i = 0; i < 3; ++i) {
    if (i >= static_cast<int>(lanes.size()) || !lanes[i]) continue;
    const Source& lane = *lanes[i];
    // Lane i runs on row y = 4 + 7 i (4, 11 or 18), with its source placed one row above, so its
    // lines leave from (5, y).
    const int y = 4 + 7 * i;
    BlockObject* source = b.Block(lane.code, 2, y - 1, lane.params);
    BlockObject* feeding = source;
    int x = 5;
    // With a selector, the source feeds the selector at (11, y - 1), and the block's line starts
    // at column 14 beside the selector instead of at the source's cell.
    if (lane.selector) {
      feeding = b.Block(lane.selector, 11, y - 1);
      b.Line(source, feeding, {{5, y}, {10, y}});
      x = 14;
    }
    const int into = 10 + i;  // the block's input row
    // Lane 1 is level with the block's middle input and runs straight; lanes 0 and 2 turn at
    // column 18 to reach rows 10 and 12.
    if (i == 1)
      b.Line(feeding, block, {{x, y}, {20, y}});
    else
      b.Line(feeding, block, {{x, y}, {18, y}, {18, into}, {20, into}});
    // The recorder taps share the lane's first cells with its other lines and branch at column 6.
    // They run round the outside along row 1 or row 21, so lane 0 reaches the recorder's top input
    // and lane 2 its bottom one; lane 1's source is not recorded.
    if (i == 0) b.Line(source, recorder, {{5, y}, {6, y}, {6, 1}, {30, 1}, {30, 10}, {32, 10}});
    if (i == 2) b.Line(source, recorder, {{5, y}, {6, y}, {6, 21}, {30, 21}, {30, 12}, {32, 12}});
  }
  // The block's output takes the recorder's middle input.
  b.Line(block, recorder, {{24, 11}, {32, 11}});
}

// One source fanned out to blocks stacked one under another, each with a recorder of its own
// that takes the source and the block's output.
void FanOut(Builder& b, const Source& lane, const std::vector<std::pair<int, Params>>& blocks) {
  const int count = static_cast<int>(blocks.size());
  // The source row y is a multiple of 6, while block rows are 2 + 6 k and the recorder taps run on
  // rows 4 + 6 k, so the source's run to column 7 never lies on a branch row. For four blocks, y =
  // 12 lies between the block rows 8 and 14.
  const int y = 6 * (count / 2);  // between two branches
  BlockObject* source = b.Block(lane.code, 2, y - 1, lane.params);
  for (int k = 0; k < count; ++k) {
    const int row = 2 + 6 * k;
    BlockObject* block = b.Block(blocks[k].first, 11, row - 1, blocks[k].second);
    BlockObject* recorder = b.Block(62, 20, row - 1);
    // Every line of the source runs up or down column 7, so that column holds branch pieces of the
    // one source rather than crossings.
    b.Line(source, block, {{5, y}, {7, y}, {7, row}, {10, row}});
    // The tap leaves column 7 at row + 2, runs to column 18 and enters the recorder's lower input
    // at row + 1, below the block's output on row.
    b.Line(source, recorder,
           {{5, y}, {7, y}, {7, row + 2}, {18, row + 2}, {18, row + 1}, {19, row + 1}});
    b.Line(block, recorder, {{14, row}, {19, row}});
  }
}

// Two sources, each into both of two blocks; one recorder takes the first source and both
// outputs.
void Pair(Builder& b, const Source& first, const Source& second, std::pair<int, Params> upper,
          std::pair<int, Params> lower) {
  // Sources at rows 2 and 14 send their lines along columns 7 and 9. The line from s1 to the lower
  // block runs along row 11 across s2's column 9, a straight crossing of two sources that Finish
  // accepts.
  BlockObject* s1 = b.Block(first.code, 2, 2, first.params);
  BlockObject* s2 = b.Block(second.code, 2, 14, second.params);
  BlockObject* b1 = b.Block(upper.first, 14, 5, upper.second);
  BlockObject* b2 = b.Block(lower.first, 14, 11, lower.second);
  BlockObject* recorder = b.Block(62, 24, 7);
  b.Line(s1, b1, {{5, 3}, {7, 3}, {7, 5}, {13, 5}});
  b.Line(s1, b2, {{5, 3}, {7, 3}, {7, 11}, {13, 11}});
  b.Line(s2, b2, {{5, 15}, {9, 15}, {9, 13}, {13, 13}});
  b.Line(s2, b1, {{5, 15}, {9, 15}, {9, 7}, {13, 7}});
  // The upper output enters the recorder at row 7 and the lower at row 9, leaving row 8 for s1's
  // tap. The tap comes down column 22 and crosses the upper output's run along row 7.
  b.Line(b1, recorder, {{17, 6}, {20, 6}, {20, 7}, {23, 7}});
  b.Line(b2, recorder, {{17, 12}, {20, 12}, {20, 9}, {23, 9}});
  b.Line(s1, recorder, {{5, 3}, {6, 3}, {6, 1}, {22, 1}, {22, 8}, {23, 8}});
}

// --- the test schemes ---------------------------------------------------------------------------

struct Text {
  const char* heading;
  const char* text;
};

// One bundled scheme: its file name, the function that draws it on a Builder, its heading and text
// in three languages, and the panel height written as Prm.
struct TestScheme {
  const char* file;
  void (*draw)(Builder&);
  Text russian, english, romanian;
  int height;  // "Prm": the description panel is Prm * 1.7 - 25 pixels high
};

// Shared sources. Code 106, with A, ti and T, is described below as rectangular pulses;
// kSlowPulses doubles ti and T of kPulses.
const Source kPulses{106, {{"A", 1}, {"ti", 0.5}, {"T", 1}}};
const Source kSlowPulses{106, {{"A", 1}, {"ti", 1}, {"T", 2}}};
const Source kSine{34, {{"Amplitude", 1.5}, {"w", 1}, {"Phase", 0}}};
const Source kRamp{37, {}};  // x = t

// Run draws each entry in turn, and the file names are also the section keys of the description
// files.
const TestScheme kSchemes[] = {
    {"1.sht",
     [](Builder& b) {
       // Only Amplitude and w are set; Phase and any other parameter keep the block's own values.
       Lanes(b, {Source{34, {{"Amplitude", 3}, {"w", 1}}}}, 45, {});
     },
     {"Люфт (код 45).",
      "Синусоида амплитуды 3 проходит через люфт с полушириной зазора a = 1: выход стоит, пока "
      "вход не выберет зазор, затем следует за ним. Регистратор показывает вход и выход."},
     {"Backlash (code 45).",
      "A sine of amplitude 3 passes a backlash with a gap of half-width a = 1: the output stands "
      "still until the input has crossed the gap, then follows it. The recorder shows input and "
      "output."},
     {"Liuft (cod 45).",
      "O sinusoida de amplitudine 3 trece printr-un liuft cu semilatimea a = 1: iesirea sta pe loc "
      "pina cind intrarea parcurge jocul, apoi o urmeaza. Inregistratorul arata intrarea si "
      "iesirea."},
     140},
    {"3.sht",
     [](Builder& b) { Lanes(b, {kSine}, 71, {}); },
     {"Реле с гистерезисом (код 71).",
      "Синусоида амплитуды 1.5 на входе реле: выход переходит в 1 при x >= 0.5 и в -1 при "
      "x <= -0.5, между порогами сохраняет состояние."},
     {"Relay with hysteresis (code 71).",
      "A sine of amplitude 1.5 drives the relay: the output switches to 1 at x >= 0.5 and to -1 at "
      "x <= -0.5 and keeps its state between the thresholds."},
     {"Releu cu histerezis (cod 71).",
      "O sinusoida de amplitudine 1.5 comanda releul: iesirea trece in 1 la x >= 0.5 si in -1 la "
      "x <= -0.5, intre praguri isi pastreaza starea."},
     130},
    {"4.sht",
     [](Builder& b) { Lanes(b, {kSine}, 72, {}); },
     {"Реле с гистерезисом и зоной нечувствительности (код 72).",
      "Синусоида амплитуды 1.5 на входе реле: выход 1 или -1 за порогами включения, 0 в зоне "
      "нечувствительности; выключение происходит при меньших по модулю значениях, чем включение."},
     {"Relay with hysteresis and dead zone (code 72).",
      "A sine of amplitude 1.5 drives the relay: the output is 1 or -1 beyond the switching-on "
      "thresholds and 0 in the dead zone; it switches off nearer to zero than it switched on."},
     {"Releu polarizat real (cod 72).",
      "O sinusoida de amplitudine 1.5 comanda releul: iesirea este 1 sau -1 dupa pragurile de "
      "anclansare si 0 in zona de insensibilitate; declansarea are loc mai aproape de zero."},
     140},
    {"5.sht",
     [](Builder& b) {
       FanOut(b, {34, {{"Amplitude", 2}, {"w", 1}, {"Phase", 0.5}}},
              {{38, {}}, {65, {}}, {68, {}}, {69, {}}});
     },
     {"Модуль, обратная пропорциональность, ограничение с нечувствительностью, нечувствительность "
      "(коды 38, 65, 68, 69).",
      "Одна синусоида амплитуды 2 подана на четыре статические нелинейности; каждый регистратор "
      "показывает вход и выход своего блока: |x|, 1/x, ограничение с зоной нечувствительности и "
      "зону нечувствительности."},
     {"Absolute value, inverse proportion, limiter with dead zone, dead zone (codes 38, 65, 68, "
      "69).",
      "One sine of amplitude 2 feeds four static nonlinearities; each recorder shows the input and "
      "the output of its block: |x|, 1/x, a limiter with dead zone and a dead zone."},
     {"Modul, proportionalitate inversa, limitare cu insensibilitate, insensibilitate (codurile "
      "38, 65, 68, 69).",
      "O sinusoida de amplitudine 2 alimenteaza patru neliniaritati statice; fiecare "
      "inregistrator arata intrarea si iesirea blocului sau: |x|, 1/x, limitarea cu zona de "
      "insensibilitate si zona de insensibilitate."},
     180},
    {"6.sht",
     [](Builder& b) {
       FanOut(b, kRamp, {{85, {}}, {86, {}}});
     },
     {"Функции синус и косинус (коды 85, 86).",
      "Линейно нарастающий сигнал x = t подан на блоки sin x и cos x; регистраторы показывают "
      "вход и выход каждого блока."},
     {"Sine and cosine functions (codes 85, 86).",
      "A ramp x = t feeds the blocks sin x and cos x; the recorders show the input and the output "
      "of each."},
     {"Functiile sinus si cosinus (codurile 85, 86).",
      "Un semnal liniar x = t alimenteaza blocurile sin x si cos x; inregistratoarele arata "
      "intrarea si iesirea fiecaruia."},
     120},
    {"7.sht",
     [](Builder& b) {
       FanOut(b, kRamp, {{87, {}}, {88, {}}});
     },
     {"Функции тангенс и арктангенс (коды 87, 88).",
      "Линейно нарастающий сигнал x = t подан на блоки tg x и arctg x: тангенс уходит в "
      "бесконечность вблизи x = pi/2 + n pi, арктангенс стремится к pi/2."},
     {"Tangent and arctangent functions (codes 87, 88).",
      "A ramp x = t feeds the blocks tan x and arctan x: the tangent grows without bound near "
      "x = pi/2 + n pi, the arctangent tends to pi/2."},
     {"Functiile tangenta si arctangenta (codurile 87, 88).",
      "Un semnal liniar x = t alimenteaza blocurile tg x si arctg x: tangenta creste nelimitat "
      "linga x = pi/2 + n pi, arctangenta tinde spre pi/2."},
     130},
    {"8.sht",
     [](Builder& b) {
       FanOut(b, kRamp, {{89, {{"k", 0.3}}}, {90, {}}});
     },
     {"Экспоненциальная и логарифмическая функции (коды 89, 90).",
      "Линейно нарастающий сигнал x = t подан на блоки exp(0.3 x) и ln x; логарифм сохраняет "
      "предыдущее значение, пока x <= 0."},
     {"Exponential and logarithmic functions (codes 89, 90).",
      "A ramp x = t feeds the blocks exp(0.3 x) and ln x; the logarithm keeps its previous value "
      "while x <= 0."},
     {"Functiile exponentiala si logaritmica (codurile 89, 90).",
      "Un semnal liniar x = t alimenteaza blocurile exp(0.3 x) si ln x; logaritmul isi pastreaza "
      "valoarea precedenta cit timp x <= 0."},
     120},
    {"9.sht",
     [](Builder& b) {
       // The comparator's inputs come from lanes 0 and 2 through selectors 54 and 55; lane 1 is
       // empty.
       Lanes(b,
             {Source{111, {{"A", 1}, {"T", 2}, {"ti", 1}}, 54}, std::nullopt,
              Source{106, {{"A", 0.5}, {"ti", 0.5}, {"T", 1}}, 55}},
             84, {{"A", 1}, {"B", -1}});
     },
     {"Компаратор и генераторы импульсов (коды 84, 106, 111).",
      "Пилообразный сигнал через период (код 111) подан на первый вход компаратора через селектор "
      "1, прямоугольные импульсы высотой 0.5 (код 106) - на второй через селектор 2. Выход "
      "компаратора равен A = 1, когда второй сигнал не больше первого, иначе B = -1."},
     {"Comparator and pulse generators (codes 84, 106, 111).",
      "A saw-tooth every other period (code 111) enters the comparator's first input through "
      "selector 1, rectangular pulses of height 0.5 (code 106) its second through selector 2. The "
      "comparator outputs A = 1 while the second signal is not above the first, else B = -1."},
     {"Comparator si generatoare de impulsuri (codurile 84, 106, 111).",
      "Un semnal in dinte de fierastrau din doua in doua perioade (cod 111) intra in prima "
      "intrare a comparatorului prin selectorul 1, impulsuri dreptunghiulare de inaltime 0.5 (cod "
      "106) in a doua prin selectorul 2. Comparatorul da A = 1 cind al doilea semnal nu depaseste "
      "primul, altfel B = -1."},
     200},
    {"10.sht",
     [](Builder& b) { Lanes(b, {kPulses}, 91, {}); },
     {"Логический элемент НЕ (код 91).",
      "Прямоугольные импульсы 0/1 (код 106) поданы на элемент НЕ: выход равен 1, пока вход 0, и 0, "
      "пока вход отличен от нуля."},
     {"Logic NOT (code 91).",
      "Rectangular pulses of 0 and 1 (code 106) drive the NOT element: its output is 1 while the "
      "input is 0 and 0 while it is not."},
     {"Elementul logic NU (cod 91).",
      "Impulsuri dreptunghiulare 0/1 (cod 106) comanda elementul NU: iesirea este 1 cit intrarea "
      "este 0 si 0 in rest."},
     110},
    {"11.sht",
     [](Builder& b) {
       Lanes(b, {kPulses, std::nullopt, kSlowPulses}, 92, {});
     },
     {"Логический элемент 3И (код 92).",
      "Две последовательности импульсов с периодами 1 и 2 с поданы на элемент И: выход равен 1 "
      "только когда оба входа равны 1. Регистратор показывает оба входа и выход."},
     {"Logic AND (code 92).",
      "Two pulse trains with periods of 1 and 2 s drive the AND element: the output is 1 only "
      "while both inputs are 1. The recorder shows both inputs and the output."},
     {"Elementul logic SI (cod 92).",
      "Doua trenuri de impulsuri cu perioadele 1 si 2 s comanda elementul SI: iesirea este 1 "
      "numai cind ambele intrari sint 1. Inregistratorul arata ambele intrari si iesirea."},
     130},
    {"12.sht",
     [](Builder& b) {
       Lanes(b,
             {Source{106, {{"A", 1}, {"ti", 0.25}, {"T", 1}}}, std::nullopt,
              Source{106, {{"A", 1}, {"ti", 0.5}, {"T", 2.5}}}},
             93, {});
     },
     {"Логический элемент 3ИЛИ (код 93).",
      "Две последовательности коротких импульсов поданы на элемент ИЛИ: выход равен 1, когда хотя "
      "бы один вход равен 1."},
     {"Logic OR (code 93).",
      "Two trains of short pulses drive the OR element: the output is 1 while at least one input "
      "is 1."},
     {"Elementul logic SAU (cod 93).",
      "Doua trenuri de impulsuri scurte comanda elementul SAU: iesirea este 1 cind cel putin o "
      "intrare este 1."},
     110},
    {"13.sht",
     [](Builder& b) {
       Lanes(b, {kPulses, std::nullopt, kSlowPulses}, 94, {});
     },
     {"Логический элемент 3И-НЕ (код 94).",
      "Две последовательности импульсов с периодами 1 и 2 с поданы на элемент И-НЕ: выход равен 0 "
      "только когда оба входа равны 1."},
     {"Logic NAND (code 94).",
      "Two pulse trains with periods of 1 and 2 s drive the NAND element: the output is 0 only "
      "while both inputs are 1."},
     {"Elementul logic SI-NU (cod 94).",
      "Doua trenuri de impulsuri cu perioadele 1 si 2 s comanda elementul SI-NU: iesirea este 0 "
      "numai cind ambele intrari sint 1."},
     110},
    {"14.sht",
     [](Builder& b) {
       Pair(b, kPulses, kSlowPulses, {95, {}}, {96, {}});
     },
     {"Логические элементы 3ИЛИ-НЕ и Исключающее ИЛИ (коды 95, 96).",
      "Две последовательности импульсов с периодами 1 и 2 с поданы на оба элемента. ИЛИ-НЕ равен "
      "1, только когда оба входа 0; исключающее ИЛИ равно 1, когда единице равно нечетное число "
      "входов. Регистратор показывает первый вход и оба выхода."},
     {"Logic NOR and exclusive OR (codes 95, 96).",
      "Two pulse trains with periods of 1 and 2 s drive both elements. NOR is 1 only while both "
      "inputs are 0; exclusive OR is 1 while an odd number of inputs is 1. The recorder shows the "
      "first input and both outputs."},
     {"Elementele logice SAU-NU si SAU exclusiv (codurile 95, 96).",
      "Doua trenuri de impulsuri cu perioadele 1 si 2 s comanda ambele elemente. SAU-NU este 1 "
      "numai cind ambele intrari sint 0; SAU exclusiv este 1 cind un numar impar de intrari este "
      "1. Inregistratorul arata prima intrare si ambele iesiri."},
     170},
    {"15.sht",
     [](Builder& b) {
       // All three lanes are used: S and R through selectors 54 and 55 on lanes 0 and 1, the clock
       // directly on lane 2. The recorder takes lanes 0 and 2, that is S and the clock.
       Lanes(b,
             {Source{105, {{"A", 1}, {"T1", 1}, {"T2", 1.5}}, 54},
              Source{105, {{"A", 1}, {"T1", 5}, {"T2", 5.5}}, 55}, kPulses},
             133, {});
     },
     {"RS-триггер, синхронизируемый по фронту (код 133).",
      "Импульс S (t = 1..1.5 с) подан через селектор 1, импульс R (t = 5..5.5 с) - через селектор "
      "2, тактовые импульсы - прямо. Пока такт равен 1, входы записываются во внутренний триггер; "
      "выход принимает его состояние в момент спада такта. Регистратор показывает S, такт и "
      "выход."},
     {"Edge-triggered RS flip-flop (code 133).",
      "A pulse S (t = 1..1.5 s) enters through selector 1, a pulse R (t = 5..5.5 s) through "
      "selector 2, the clock pulses directly. While the clock is 1 the inputs set the inner "
      "flip-flop; the output takes its state where the clock falls. The recorder shows S, the "
      "clock and the output."},
     {"Bistabil RS sincronizat pe front (cod 133).",
      "Impulsul S (t = 1..1.5 s) intra prin selectorul 1, impulsul R (t = 5..5.5 s) prin "
      "selectorul 2, impulsurile de tact direct. Cit tactul este 1, intrarile comanda bistabilul "
      "interior; iesirea ia starea lui la caderea tactului. Inregistratorul arata S, tactul si "
      "iesirea."},
     200},
    {"17.sht",
     [](Builder& b) { Lanes(b, {kPulses}, 129, {}); },
     {"T-триггер (код 129).",
      "Прямоугольные импульсы 0/1 поданы на вход T: при каждом переходе входа в 1 триггер меняет "
      "состояние, так что выход делит частоту импульсов на два."},
     {"T flip-flop (code 129).",
      "Rectangular pulses of 0 and 1 drive the T input: each change of the input to 1 toggles "
      "the flip-flop, so the output halves the pulse rate."},
     {"Bistabil T (cod 129).",
      "Impulsuri dreptunghiulare 0/1 comanda intrarea T: la fiecare trecere a intrarii in 1 "
      "bistabilul isi schimba starea, astfel iesirea injumatateste frecventa impulsurilor."},
     110},
    {"18.sht",
     [](Builder& b) {
       Lanes(b,
             {Source{109, {{"A", 1}, {"B", 0}, {"t-", 1.3}, {"t+", 1.3}}, 54}, std::nullopt,
              Source{106, {{"A", 1}, {"ti", 0.2}, {"T", 1}}}},
             132, {});
     },
     {"D-триггер, синхронизируемый по уровню (код 132).",
      "Медленный прямоугольный сигнал 0/1 подан на вход D через селектор 1, короткие тактовые "
      "импульсы - прямо. Пока такт равен 1, выход повторяет D; между тактами он хранит последнее "
      "значение. Регистратор показывает D, такт и выход."},
     {"Level-triggered D flip-flop (code 132).",
      "A slow square wave of 0 and 1 enters the D input through selector 1, short clock pulses "
      "enter directly. While the clock is 1 the output follows D; between clock pulses it keeps "
      "the last value. The recorder shows D, the clock and the output."},
     {"Bistabil D sincronizat pe nivel (cod 132).",
      "Un semnal dreptunghiular lent 0/1 intra in D prin selectorul 1, impulsuri scurte de tact "
      "direct. Cit tactul este 1 iesirea repeta D; intre impulsurile de tact pastreaza ultima "
      "valoare. Inregistratorul arata D, tactul si iesirea."},
     170},
    {"20.sht",
     [](Builder& b) {
       Pair(b, {34, {{"Amplitude", 1}, {"w", 1}}}, {34, {{"Amplitude", 1}, {"w", 2}, {"Phase", 1}}},
            {100, {}}, {101, {}});
     },
     {"Блоки выбора максимума и минимума (коды 100, 101).",
      "Две синусоиды разной частоты поданы на оба блока: первый выдает большее из входных "
      "значений, второй - меньшее. Регистратор показывает первую синусоиду и оба выхода."},
     {"Maximum and minimum selectors (codes 100, 101).",
      "Two sines of different frequency feed both blocks: the first outputs the greater of its "
      "inputs, the second the smaller. The recorder shows the first sine and both outputs."},
     {"Blocurile alegerii maximului si minimului (codurile 100, 101).",
      "Doua sinusoide de frecvente diferite alimenteaza ambele blocuri: primul da cea mai mare "
      "dintre intrari, al doilea cea mai mica. Inregistratorul arata prima sinusoida si ambele "
      "iesiri."},
     140},
};

// Writes both description files with one section per scheme file name, under the keys TF1
// (heading), TF (text) and Prm (panel height). Every entry of kSchemes is written, including
// schemes that Run left out.
void WriteDescriptions(const std::filesystem::path& folder) {
  IniFile bilingual, romanian;
  for (const TestScheme& t : kSchemes) {
    // The bilingual file joins each Russian string to its English one with " / "; the Romanian
    // file holds the Romanian strings alone.
    bilingual.Set(t.file, "TF1", std::string(t.russian.heading) + " / " + t.english.heading);
    bilingual.Set(t.file, "TF", std::string(t.russian.text) + " / " + t.english.text);
    bilingual.Set(t.file, "Prm", std::to_string(t.height));
    romanian.Set(t.file, "TF1", t.romanian.heading);
    romanian.Set(t.file, "TF", t.romanian.text);
    romanian.Set(t.file, "Prm", std::to_string(t.height));
  }
  bilingual.Save((folder / "Descript.dts").string());
  romanian.Save((folder / "Descriere.dts").string());
}

// Either checks every layout with replacements and writes nothing, or writes each scheme whose
// blocks are built into OUT_DIR, followed by both description files. The exit status is 0 when
// nothing failed, 1 after any failed scheme and 2 for a bad command line.
int Run(int argc, char** argv) {
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--check-layouts") {
    int failures = 0;
    // Every scheme is tried even after one fails, so one run reports all broken layouts.
    // Builder(true) never throws Missing, so std::exception covers every failure here.
    for (const TestScheme& t : kSchemes) {
      try {
        Builder builder(true);
        t.draw(builder);
        builder.Finish();
        std::printf("%s: drawn and compiled\n", t.file);
      } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", t.file, error.what());
        ++failures;
      }
    }
    return failures == 0 ? 0 : 1;
  }
  // An empty argument, or any other argument starting with '-', is a usage error.
  if (first.empty() || first[0] == '-') {
    std::fprintf(stderr, "usage: make-test-schemes OUT_DIR | --check-layouts\n");
    return 2;
  }
  const std::filesystem::path folder(first);
  // create_directories accepts an existing folder and throws filesystem_error on failure, which
  // main reports.
  std::filesystem::create_directories(folder);
  int failures = 0;
  for (const TestScheme& t : kSchemes) {
    try {
      // A fresh Builder per scheme, so no cells, arrows or edges carry over from the previous one.
      Builder builder(false);
      t.draw(builder);
      builder.Finish();
      // The scheme's own text is set to the Russian heading after Finish, just before writing.
      builder.scheme.Text = std::string(t.russian.heading);
      WriteSchemeFile(builder.scheme, (folder / t.file).string());
      std::printf("%s\n", t.file);
    } catch (const Builder::Missing& missing) {
      std::fprintf(stderr, "%s left out: block code %d is not built yet\n", t.file, missing.code);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s: %s\n", t.file, error.what());
      ++failures;
    }
  }
  // The descriptions are written even when some schemes failed or were left out.
  WriteDescriptions(folder);
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace veltan

// Errors outside the per-scheme catches, such as from creating the folder or writing the
// descriptions, end the program with status 1 and a message.
int main(int argc, char** argv) {
  try {
    return veltan::Run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make-test-schemes: %s\n", error.what());
    return 1;
  }
}
