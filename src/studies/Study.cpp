/*
 * Runs a parameter study, in which each point sets studied block parameters, runs the scheme and
 * turns one recorded curve into measures that fill one table row. RunStudy refuses bad threads,
 * measures, table sizes, point widths, schemes, curves and parameter values before any run, using
 * a first worker for the scheme checks. It then makes up to one worker per thread, each with its
 * own scheme, host and prepared storage. Threads take point indexes from a shared atomic counter
 * and write rows in place, while the calling thread reports progress, rethrows the first worker
 * failure after joining, and marks the table stopped when rows are missing.
 */
#include "studies/Study.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "blocks/BlockFactory.h"
#include "blocks/RecordingBlocks.h"
#include "platform/scripted/ScriptedHost.h"
#include "scheme/SchemeFile.h"
#include "shell/Workbench.h"

namespace veltan {

namespace {

constexpr int kRandomSourceCode = 35;  // its generator runs on from one run to the next

// One worker's scheme: opened from the bytes, compiled and with its run's storage made once;
// a point sets the studied parameters and runs.
class StudyWorker {
 public:
  // Only references to the arguments are kept, so they must outlive the worker. Open runs here, so
  // a scheme that fails to parse, compile, prepare or find its curve throws StudyError from the
  // constructor.
  StudyWorker(const std::vector<std::uint8_t>& bytes, const std::string& fileName,
              const Study& study, const std::vector<StudyMeasure>& measures)
      : bytes_(bytes), fileName_(fileName), study_(study), measures_(measures) {
    Open();
  }

  // Throws StudyError when a studied block or parameter does not exist.
  void CheckParameters() const {
    // A ParameterError from ParametersOf becomes a StudyError. The block's parameter names are
    // gathered so the message can list the ones that exist.
    for (const StudyParameter& parameter : study_.parameters) {
      std::vector<Workbench::NamedValue> named;
      try {
        named = bench_.ParametersOf(parameter.block);
      } catch (const ParameterError& error) {
        throw StudyError(error.what());
      }
      std::string names;
      bool found = false;
      for (const auto& value : named) {
        found = found || value.name == parameter.name;
        names += (names.empty() ? "" : ", ") + value.name;
      }
      if (!found)
        throw StudyError("Block " + std::to_string(parameter.block) + " has no parameter " +
                         parameter.name +
                         (names.empty() ? " (it has none)" : " (it has " + names + ")"));
    }
  }

  // Sets the point's values as the blocks' dialogs would; ParameterError when one is refused.
  void SetPoint(const StudyPoint& point) {
    // point[p] goes to parameters[p]; RunStudy checks each point's width before any SetPoint.
    for (std::size_t p = 0; p < study_.parameters.size(); ++p)
      bench_.SetParameter(study_.parameters[p].block, study_.parameters[p].name, point[p]);
  }

  // One row: the values, then the measures. False when the run was stopped.
  bool Run(const StudyPoint& point, std::vector<double>& row, const std::atomic<bool>* stop) {
    // A scheme holding a random source is reopened before each point, so every point starts from
    // the same generator state.
    if (fresh_) Open();
    SetPoint(point);
    SimulationOptions options = options_;
    options.stop = stop;
    const SimulationResult result = RunPreparedSimulation(bench_.scheme(), bench_.settings(),
                                                          bench_.runState(), host_, options, false);
    // A stopped run leaves row untouched; the caller then ends its loop without marking the point
    // done.
    if (result.outcome == SimulationOutcome::Stopped) return false;
    const RunContext& run = bench_.runState().context;
    t_.clear();
    y_.clear();
    // Only the curve numbered study_.curve is copied, cut to the exported points and to both
    // vectors' lengths. Without results, MeasureCurve gets empty vectors.
    if (run.hasResults) {
      const int points = recorder_->ExportedPoints(run);
      for (const RecordedCurve& curve : recorder_->RecordedCurves()) {
        if (curve.number != study_.curve) continue;
        for (int i = 0; i < points && i < int(curve.x.size()) && i < int(curve.y.size()); ++i) {
          t_.push_back(curve.x[i].ToDouble());
          y_.push_back(curve.y[i].ToDouble());
        }
      }
    }
    MeasureCurve(t_, y_, result.outcome == SimulationOutcome::Finished, measures_, values_);
    // The row is the point's values, then one value per measure. For example, 2 parameters and 3
    // measures give 5 entries, matching the table's columns.
    row.assign(point.begin(), point.end());
    row.insert(row.end(), values_.begin(), values_.end());
    // A variable-step run that failed leaves its blocks as only a new compilation restores.
    if (result.run == RunOutcome::IntegratorFailed) Open();
    return true;
  }

 private:
  // The scheme is parsed anew from the bytes into a fresh Scheme and compiled through RunCommand,
  // after which storage is prepared for an unwatched, non-real-time run.
  void Open() {
    auto scheme = std::make_unique<Scheme>(BlockFamilies());
    try {
      ParseSchemeBytes(bytes_, *scheme);
    } catch (const SchemeFileError& error) {
      throw StudyError(OpenErrorMessage(fileName_, error));
    }
    scheme->FileName = fileName_;
    bench_.AdoptScheme(std::move(scheme));
    if (!bench_.RunCommand()) {
      const auto errors = host_.Lines("error: ");
      // substr(7) drops the 7-character "error: " prefix from the host's last error line.
      throw StudyError(bench_.scheme().BlockCount() == 0 ? "The scheme is empty"
                       : errors.empty()                  ? "The scheme does not compile"
                                                         : errors.back().substr(7));
    }
    Scheme& compiled = bench_.scheme();
    options_ = study_.simulation;
    options_.watched = false;
    options_.realTime = false;
    // A block that works with the constant step only forces the constant step, as Solve does.
    if (FirstConstantStepBlock(*compiled.Compiled)) options_.variableStep = false;
    const std::string refusal =
        PrepareSimulation(*compiled.Compiled, options_, bench_.settings(), bench_.runState());
    if (!refusal.empty()) throw StudyError(refusal);
    bench_.optimization().ArmRun(compiled, bench_.runState().context);
    // Block numbers run from 1 to BlockCount; anything outside that range is refused.
    const BlockObject* block = study_.recorder >= 1 && study_.recorder <= compiled.BlockCount()
                                   ? compiled.Block(study_.recorder)
                                   : nullptr;
    if (!block) throw StudyError("There is no block " + std::to_string(study_.recorder));
    recorder_ = dynamic_cast<const RecordingBlock*>(block);
    if (!recorder_)
      throw StudyError("Block " + std::to_string(study_.recorder) + " records no curve");
    bool found = false;
    std::string numbers;
    for (const RecordedCurve& curve : recorder_->RecordedCurves()) {
      found = found || curve.number == study_.curve;
      numbers += (numbers.empty() ? "" : ", ") + std::to_string(curve.number);
    }
    if (!found)
      throw StudyError("Block " + std::to_string(study_.recorder) + " records no curve " +
                       std::to_string(study_.curve) +
                       (numbers.empty() ? " (it records none)" : " (it records " + numbers + ")"));
    fresh_ = false;
    for (const auto& b : compiled.BlockList()) fresh_ = fresh_ || b->Code == kRandomSourceCode;
  }

  const std::vector<std::uint8_t>& bytes_;
  const std::string& fileName_;
  const Study& study_;
  const std::vector<StudyMeasure>& measures_;
  ScriptedHost host_;
  // Members are built in declaration order, so host_ exists before bench_ is given it.
  Workbench bench_{host_};
  SimulationOptions options_;
  const RecordingBlock* recorder_ = nullptr;
  // A scheme whose runs depend on the runs before (a random source) is opened afresh for each
  // point, so a point's numbers do not depend on which worker ran it after which.
  bool fresh_ = false;
  std::vector<double> t_, y_, values_;
};

}  // namespace

std::size_t StudyTable::DoneCount() const {
  return static_cast<std::size_t>(std::count(done.begin(), done.end(), true));
}

StudyTable RunStudy(const StudySource& source, const Study& study, const StudyProgress& progress,
                    const std::atomic<bool>* stop) {
  // --- everything that can be refused, before any run
  if (study.threads < 1 || study.threads > kMaxStudyThreads)
    throw StudyError("The number of threads must be from 1 to " + std::to_string(kMaxStudyThreads));
  std::vector<StudyMeasure> measures;
  for (const std::string& name : study.measures) {
    const auto measure = ParseStudyMeasure(name);
    if (!measure)
      throw StudyError("Unknown measure '" + name + "' (the measures are " + StudyMeasureNames() +
                       ")");
    measures.push_back(*measure);
  }
  if (measures.empty()) throw StudyError("A study needs at least one measure");
  const std::size_t columns = study.parameters.size() + measures.size();
  if (const std::string problem =
          TableSizeProblem(double(study.points.size()), columns, "The study");
      !problem.empty())
    throw StudyError(problem);
  for (std::size_t i = 0; i < study.points.size(); ++i)
    if (study.points[i].size() != study.parameters.size())
      throw StudyError("Point " + std::to_string(i + 1) + " has " +
                       std::to_string(study.points[i].size()) + " values for " +
                       std::to_string(study.parameters.size()) + " parameters");
  // Given bytes are used as they are; only when there are none is the file at source.path read.
  // fileName is used in messages and as the scheme's FileName.
  std::vector<std::uint8_t> bytes = source.bytes;
  const std::string fileName = source.path.empty() ? "NoName.shm" : source.path;
  if (bytes.empty()) {
    try {
      bytes = ReadSchemeBytes(source.path);
    } catch (const SchemeFileError& error) {
      throw StudyError(OpenErrorMessage(fileName, error));
    }
  }
  // The first worker checks the scheme, the curve, the options and every point's values.
  std::vector<std::unique_ptr<StudyWorker>> workers;
  workers.push_back(std::make_unique<StudyWorker>(bytes, fileName, study, measures));
  workers[0]->CheckParameters();
  // Every point is set once on the first worker, so a refused value stops the study before any
  // thread starts. Each run sets its own point again, so these leftover values do no harm.
  for (std::size_t i = 0; i < study.points.size(); ++i) {
    try {
      workers[0]->SetPoint(study.points[i]);
    } catch (const ParameterError& error) {
      throw StudyError(study.points.size() == 1
                           ? std::string(error.what())
                           : "Point " + std::to_string(i + 1) + ": " + error.what());
    }
  }

  StudyTable table;
  for (const StudyParameter& parameter : study.parameters)
    table.columns.push_back(parameter.Column());
  for (StudyMeasure measure : measures) table.columns.push_back(StudyMeasureName(measure));
  table.rows.assign(study.points.size(), {});
  table.done.assign(study.points.size(), false);
  const std::size_t total = study.points.size();
  // With no points, the table has its columns but no rows, and no thread is started.
  if (total == 0) return table;

  // Workers are never more than the points: for example, 8 threads and 3 points give 3 workers,
  // the first being the checking worker.
  const std::size_t threadCount = std::min<std::size_t>(std::size_t(study.threads), total);
  for (std::size_t w = 1; w < threadCount; ++w)
    workers.push_back(std::make_unique<StudyWorker>(bytes, fileName, study, measures));

  // --- the runs: each worker takes the next point not taken and writes its row in place; the
  // calling thread reports progress
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> finished{0};
  std::atomic<bool> halt{false};
  std::vector<char> done(total, 0);
  std::mutex mutex;
  std::condition_variable changed;
  std::exception_ptr failure;
  std::size_t running = threadCount;
  auto work = [&](StudyWorker& worker) {
    try {
      // halt and stop are checked before an index is taken. fetch_add hands each index to exactly
      // one worker, and an index at or past total ends that worker.
      for (std::size_t i;
           !halt.load() && !(stop && stop->load()) && (i = next.fetch_add(1)) < total;) {
        // Each row is sized before the threads start and written only by the worker holding its
        // index, so no lock is needed.
        if (!worker.Run(study.points[i], table.rows[i], stop)) break;
        // done is a vector of char, not bool, so that distinct elements written from different
        // threads never share storage.
        done[i] = 1;
        finished.fetch_add(1);
      }
    } catch (...) {
      // Only the first exception is kept. halt keeps the other workers from taking new points.
      std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      halt = true;
    }
    // running is lowered under the mutex and announced, so the waiting thread wakes when the last
    // worker ends.
    std::lock_guard lock(mutex);
    --running;
    changed.notify_all();
  };
  std::vector<std::thread> threads;
  for (std::size_t w = 0; w < threadCount; ++w) threads.emplace_back(work, std::ref(*workers[w]));
  {
    std::unique_lock lock(mutex);
    while (running > 0) {
      // The timeout lets progress be reported every 250 ms even when no worker ends.
      changed.wait_for(lock, std::chrono::milliseconds(250));
      if (progress && running > 0) {
        // The mutex is released during the callback, so workers ending meanwhile do not wait on
        // it.
        lock.unlock();
        progress(finished.load(), total);
        lock.lock();
      }
    }
  }
  for (std::thread& thread : threads) thread.join();
  // The rethrow comes after every join, so no thread still uses the locals; the partly filled
  // table is dropped.
  if (failure) std::rethrow_exception(failure);
  for (std::size_t i = 0; i < total; ++i) table.done[i] = done[i] != 0;
  // Stopped covers both an outside stop and a run ended by Stop, since each leaves some point not
  // done.
  table.stopped = table.DoneCount() < total;
  if (progress) progress(table.DoneCount(), total);
  return table;
}

}  // namespace veltan
