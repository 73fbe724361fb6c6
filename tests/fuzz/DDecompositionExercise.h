// What D-decomposition does with hostile input, from one structured input:
//   - a map over ranges and cell counts from the input: its cells' rectangles, the read-out of
//     pixels, its picture, and the value of a characteristic polynomial typed from the input;
//   - a sweep on one worker over a feedback loop whose links and values come from the input,
//     varying two of their parameters over at most 7 x 7 cells, with cells checked against a
//     composition of their own;
//   - the command on the same loop with its forms answered from the input.
// Shared by the libFuzzer target and the corpus replay test. Any exception escapes to the
// caller; a broken invariant is returned as a failure text.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "blocks/BlockFactory.h"
#include "methods/AnalysisSession.h"
#include "methods/LinearRoutines.h"
#include "analysis/Composition.h"
#include "analysis/DDecomposition.h"
#include "blocks/RecordingBlocks.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzSchemes.h"
#include "platform/Folders.h"
#include "platform/scripted/RecordingCanvas.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/SchemeCompiler.h"
#include "scheme/SchemeFile.h"
#include "shell/Workbench.h"

namespace veltan::fuzzing {

// The most cells along each axis a fuzzed map holds.
inline constexpr int kFuzzCellsAlong = 6;

struct DDecompositionOutcome {
  int cells = 0;  // cells of sweeps that finished without an error
  std::string failure;
};

namespace detail {

// Ranges the command accepts: X1 > X0, Y1 > Y0, counts from 1.
inline std::optional<DecompositionRanges> ReadRanges(FuzzInput& in) {
  DecompositionRanges ranges;
  Extended v[4];
  for (Extended& value : v) {
    value = in.Real();
    if (!std::isfinite(value) || std::fabs(value) > Real48::kMax) return std::nullopt;
  }
  ranges.x0 = v[0], ranges.x1 = v[1], ranges.y0 = v[2], ranges.y1 = v[3];
  if (!(ranges.x1 > ranges.x0 && ranges.y1 > ranges.y0)) return std::nullopt;
  ranges.nx = in.Int(1, kFuzzCellsAlong);
  ranges.ny = in.Int(1, kFuzzCellsAlong);
  return ranges;
}

inline std::string ExerciseMap(FuzzInput& in) {
  const auto ranges = ReadRanges(in);
  if (!ranges) return {};
  DecompositionMap map(in.Text(12), in.Text(12), *ranges);
  for (int j = 0; j < map.Rows(); ++j)
    for (int i = 0; i < map.Columns(); ++i) map.SetCell(i, j, in.Int(-2, 7));
  const MapGeometry geometry(map);
  for (int j = 0; j < map.Rows(); ++j)
    for (int i = 0; i < map.Columns(); ++i) {
      const auto r = geometry.CellRect(map, i, j);
      if (r.right < r.left || r.bottom < r.top) return "a cell rectangle turned inside out";
    }
  RecordingCanvas canvas;
  DrawDecompositionMap(canvas, map, {});
  DecompositionReadout(map, in.Int(-100, MapGeometry::kWidth + 100),
                       in.Int(-100, MapGeometry::kHeight + 100));
  // A characteristic polynomial typed from the input.
  std::vector<Extended> c(in.Int(1, 9));
  for (Extended& v : c) {
    v = in.Real();
    if (!std::isfinite(v) || std::fabs(v) > Real48::kMax) v = 0;
  }
  const Polynomial d = Polynomial::FromCoefficients(c);
  try {
    const int value = DecompositionCellValue(d);
    if (value < kCannotDetermine || value > d.degree)
      return "a cell value of " + std::to_string(value) + " for degree " +
             std::to_string(d.degree);
  } catch (const ArithmeticOverflow&) {
    // Routh's table left the 6-byte range: the sweep shows such a cell as undetermined.
  }
  return {};
}

// The loop with exactly the two parameters the input chooses marked; their locations.
inline bool DrawMarkedLoop(FuzzInput& in, Scheme& scheme, ParameterLocation& x,
                           ParameterLocation& y) {
  std::vector<LinkSpec> links = ReadLinks(in, kLinearLinks);
  for (LinkSpec& link : links) link.marks = 0;
  if (!DrawLoop(scheme, links)) return false;
  std::vector<ParameterLocation> all;
  for (const auto& block : scheme.BlockList())
    if (block->Number == kLoopFirstLink || block->Number > kLoopProbe)
      for (size_t i = 0; i < block->Parameters().size(); ++i)
        all.push_back({block->Number, static_cast<int>(i)});
  if (all.size() < 2) return false;
  const size_t a = in.Byte() % all.size();
  size_t b = in.Byte() % (all.size() - 1);
  if (b >= a) ++b;
  x = all[a], y = all[b];
  scheme.Block(x.block)->Parameters()[x.index].mark = 1;
  scheme.Block(y.block)->Parameters()[y.index].mark = 1;
  return true;
}

inline std::string ExerciseSweep(FuzzInput& in, DDecompositionOutcome& outcome) {
  Scheme scheme{BlockFamilies()};
  DecompositionJob job;
  if (!DrawMarkedLoop(in, scheme, job.x, job.y)) return {};
  const auto ranges = ReadRanges(in);
  if (!ranges || CompileScheme(scheme) != CompileResult::Ok) return {};
  job.schemeBytes = SchemeBytes(scheme);
  job.entry = kLoopSource;
  job.probe = kLoopProbe;
  DecompositionMap map("X", "Y", *ranges);
  const std::string error = RunDecompositionSweep(job, map, 1);
  if (!error.empty()) return {};
  outcome.cells += static_cast<int>(map.CellCount());
  if (map.Done() != map.CellCount()) return "a sweep without an error left cells undone";
  for (int j = 0; j < map.Rows(); ++j)
    for (int i = 0; i < map.Columns(); ++i)
      if (map.Cell(i, j) < kCannotDetermine) return "a sweep left a cell pending";
  // The corner cells against a composition of their own on the scheme as drawn.
  const CompiledScheme& compiled = *scheme.Compiled;
  for (const auto& [i, j] : {std::pair{0, 0}, std::pair{map.nx, map.ny}}) {
    int expected = kCannotDetermine;
    try {
      scheme.Block(job.x.block)->Parameters()[job.x.index].value = map.X(i);
      scheme.Block(job.y.block)->Parameters()[job.y.index].value = map.Y(j);
      Polynomial n = Polynomial::Constant(1), d = Polynomial::Constant(1);
      if (!ComposeTransferFunction(compiled.BlocksByNumber, compiled.Connections, job.entry,
                                   job.probe, n, d)
               .ok)
        return "a cell composed in the sweep is refused on its own";
      expected = DecompositionCellValue(d);
    } catch (const ArithmeticOverflow&) {
    }
    if (map.Cell(i, j) != expected)
      return "cell (" + std::to_string(i) + ", " + std::to_string(j) + ") holds " +
             std::to_string(map.Cell(i, j)) + ", its own composition gives " +
             std::to_string(expected);
  }
  return {};
}

inline std::string ExerciseCommand(FuzzInput& in, DDecompositionOutcome& outcome) {
  ScriptedHost host(InstanceTempFolder());
  Workbench bench(host);
  auto scheme = std::make_unique<Scheme>(BlockFamilies());
  // Marks as the input gives them: the command refuses any number but two.
  if (!DrawLoop(*scheme, ReadLinks(in, kLinearLinks))) return "the loop could not be drawn";
  bench.AdoptScheme(std::move(scheme));
  if (!bench.RunCommand()) return {};
  auto* probe = dynamic_cast<FrequencyBlock*>(bench.scheme().Block(kLoopProbe));
  if (!probe) return "the probe is not block 5";
  probe->Entry = static_cast<std::uint8_t>(in.Int(0, 6));
  AnalysisSession& session = bench.analysis();
  session.state().decompositionThreads = 1;
  // The forms as answered: ranges, perhaps refused and asked again, then the counts.
  for (int form = in.Int(1, 3); form > 0; --form) {
    std::vector<std::string> answers;
    for (int k = 0; k < 4; ++k) answers.push_back(FormatParameter(in.Real()));
    host.QueueAnswer(answers);
  }
  const Extended nx = in.Real(), ny = in.Real();
  if (std::fabs(nx) > kFuzzCellsAlong || std::fabs(ny) > kFuzzCellsAlong) return {};
  host.QueueAnswer({FormatParameter(nx), FormatParameter(ny)});
  RunDDecomposition(session, *probe);
  if (const auto& map = session.state().decompositionMap) outcome.cells += map->CellCount();
  return {};
}

}  // namespace detail

inline DDecompositionOutcome ExerciseDDecomposition(const std::uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  DDecompositionOutcome outcome;
  switch (in.Byte() % 3) {
    case 0:
      outcome.failure = detail::ExerciseMap(in);
      break;
    case 1:
      outcome.failure = detail::ExerciseSweep(in, outcome);
      break;
    default:
      outcome.failure = detail::ExerciseCommand(in, outcome);
      break;
  }
  return outcome;
}

}  // namespace veltan::fuzzing
