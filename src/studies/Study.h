// A study: many runs of one scheme, one per point, each point a value for each of several named
// parameters, each run measured on one recorded curve. The runs are shared among worker threads;
// each worker has its own copy of the scheme, compiled and with its run's storage made once, and
// per point only sets the parameters and runs. The table lists the points in the order given
// whatever the number of workers, with the same numbers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "simulation/Simulation.h"
#include "studies/StudyMeasures.h"
#include "studies/StudyPoints.h"

namespace veltan {

// A parameter of a block by name, as `--mark N:NAME` names it.
struct StudyParameter {
  int block = 0;
  std::string name;
  std::string Column() const { return std::to_string(block) + ":" + name; }
};

// Where the scheme comes from: a file, or the bytes of one (what a script sends to another
// machine).
struct StudySource {
  std::string path;                 // read when bytes is empty
  std::vector<std::uint8_t> bytes;  // a scheme file's contents
};

struct Study {
  std::vector<StudyParameter> parameters;
  std::vector<StudyPoint> points;     // a value per parameter each
  std::vector<std::string> measures;  // names of StudyMeasures.h
  int recorder = 0, curve = 1;        // the measured curve: recorder block number, curve 1..3
  SimulationOptions simulation;       // step, time, kind of run (watched and stop are ignored)
  int threads = 1;
};

struct StudyTable {
  std::vector<std::string> columns;  // "3:K", ... then the measures' names
  // One row per point, in the points' order: the parameters' values, then the measures.
  std::vector<std::vector<double>> rows;
  // Which rows hold a finished point; all of them unless the study was stopped.
  std::vector<bool> done;
  bool stopped = false;
  std::size_t DoneCount() const;
};

// Called on the calling thread, a few times a second and at the end: points done, of all.
using StudyProgress = std::function<void(std::size_t done, std::size_t total)>;

// The most worker threads a study takes.
constexpr int kMaxStudyThreads = 256;

// Runs the study. Bad input throws StudyError before any run: a scheme that cannot be read or
// compiled, a block or parameter that does not exist, a point without a value for each
// parameter, a value a block refuses (the block's own message), run options the run dialog
// refuses, an unknown measure, a curve the scheme does not record, a thread count out of range.
// `stop` raised ends the study at once: the runs in progress end as Stop ends them and only the
// finished points are marked done.
StudyTable RunStudy(const StudySource& source, const Study& study,
                    const StudyProgress& progress = nullptr,
                    const std::atomic<bool>* stop = nullptr);

}  // namespace veltan
