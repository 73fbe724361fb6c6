// The extension module _veltan: the engine adapter's records as Python values (numpy arrays for
// every series). Work on a scheme runs with the GIL released; at the engine's progress points the
// GIL is taken back briefly to look at Python's signals, so Ctrl+C stops the work cleanly and
// ends as KeyboardInterrupt. Engine errors become the package's exception classes.
#include <signal.h>

#include <atomic>
#include <chrono>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "Engine.h"
#include "core/Language.h"
#include "shell/MessageCatalog.h"

namespace py = pybind11;
using namespace veltan::py;

namespace {

// Builds a new one-dimensional numpy array of the vector's length and copies the values in. For an
// empty vector the array has length zero and nothing is copied into it.
py::array_t<double> Array(const std::vector<double>& v) {
  py::array_t<double> a(static_cast<py::ssize_t>(v.size()));
  if (!v.empty()) std::copy(v.begin(), v.end(), a.mutable_data());
  return a;
}

// Accepts anything numpy can turn into doubles, such as lists, tuples or integer arrays (forcecast
// converts them). The result must be exactly one-dimensional: [[1, 2]] has ndim 2 and 3.0 has ndim
// 0, so both are refused with the same Failure a failed conversion gets.
std::vector<double> Vector(const py::handle& values, const char* what) {
  py::array_t<double, py::array::c_style | py::array::forcecast> a;
  try {
    a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(values);
  } catch (const py::error_already_set&) {
  }
  // `what` is the Python argument name, so the message reads, for example, "den needs a
  // one-dimensional array of numbers".
  if (!a || a.ndim() != 1)
    throw Failure(Failure::General, std::string(what) + " needs a one-dimensional array of numbers");
  return std::vector<double>(a.data(), a.data() + a.size());
}

// An absent value becomes None and a present one becomes a Python float.
py::object Opt(const std::optional<double>& v) {
  return v ? py::object(py::float_(*v)) : py::object(py::none());
}

// None becomes an empty optional. Any other object goes through pybind11's cast, which throws for
// something that is not a number.
std::optional<double> OptIn(const py::object& v) {
  if (v.is_none()) return std::nullopt;
  return v.cast<double>();
}

// None means no triple. Otherwise exactly three numbers are required: (0, 10, 0.5) gives {0, 10,
// 0.5}, while (0, 10) throws "<what> needs three numbers".
std::optional<std::array<double, 3>> Triple(const py::object& v, const char* what) {
  if (v.is_none()) return std::nullopt;
  const auto values = Vector(v, what);
  if (values.size() != 3) throw Failure(Failure::General, std::string(what) + " needs three numbers");
  return std::array<double, 3>{values[0], values[1], values[2]};
}

// Ctrl+C during a call on the main thread: the handler raises the session's stop flag (looked at
// by runs and searches that let no events through) and hands the signal on to Python's own, so
// Python raises KeyboardInterrupt once the call returns.
std::atomic<std::atomic<bool>*> g_stopFlag{nullptr};
// The SIGINT action that was in effect when a hook installed OnInterrupt. The hook's destructor
// puts it back.
struct sigaction g_pythonHandler;
// Ident of Python's main thread, cached at import. Hooks are installed only on that thread.
unsigned long g_mainThread = 0;

// Runs in signal context. It only loads and stores atomics and calls the saved handler. SIG_DFL
// and SIG_IGN are not functions and cannot be called, so with either of them saved a Ctrl+C only
// raises the stop flag.
extern "C" void OnInterrupt(int signal) {
  if (std::atomic<bool>* flag = g_stopFlag.load()) flag->store(true);
  if (g_pythonHandler.sa_flags & SA_SIGINFO) return;  // not Python's (never the case)
  if (g_pythonHandler.sa_handler != SIG_DFL && g_pythonHandler.sa_handler != SIG_IGN)
    g_pythonHandler.sa_handler(signal);
}

// For its lifetime it routes SIGINT through OnInterrupt, which raises the given stop flag. Copying
// is deleted because each destructor restores the saved action and clears the global flag once.
class InterruptHook {
 public:
  explicit InterruptHook(std::atomic<bool>& stop) {
    // Off the main thread nothing is installed and installed_ stays false, so the destructor
    // leaves signal handling alone.
    if (PyThread_get_thread_ident() != g_mainThread) return;
    struct sigaction ours {};
    ours.sa_handler = OnInterrupt;
    sigemptyset(&ours.sa_mask);
    // Without SA_SIGINFO the plain sa_handler form is used, which is the form OnInterrupt forwards
    // to. SA_ONSTACK lets the handler use an alternate signal stack where the thread has one.
    ours.sa_flags = SA_ONSTACK;
    // Saves Python's current action into g_pythonHandler in the same call that installs ours. If
    // the call fails, the flag is not published and the destructor restores nothing.
    if (sigaction(SIGINT, &ours, &g_pythonHandler) != 0) return;
    // A signal that arrives between installing the handler and this store finds no flag, and only
    // reaches Python's handler.
    g_stopFlag = &stop;
    installed_ = true;
  }
  ~InterruptHook() {
    if (!installed_) return;
    // The saved action is restored before the flag is cleared, so a signal in between still finds
    // a valid flag.
    sigaction(SIGINT, &g_pythonHandler, nullptr);
    g_stopFlag = nullptr;
  }
  InterruptHook(const InterruptHook&) = delete;
  InterruptHook& operator=(const InterruptHook&) = delete;

 private:
  bool installed_ = false;
};

// Runs `work` on the session with the GIL released. Python's signals are looked at from the
// engine's progress points (every 20 ms at most: taking the GIL at every point of a run would
// cost more than the steps between them), and Ctrl+C also raises the stop flag directly.
template <typename Work>
auto Call(Session& session, Work work) {
  // try_to_lock makes a second call on a busy session fail at once. Waiting here with the GIL held
  // could stall the running call, whose watch callback has to take the GIL.
  std::unique_lock lock(session.busy, std::try_to_lock);
  if (!lock.owns_lock())
    throw Failure(Failure::General, "The scheme is busy with another call");
  // The engine calls the watch at its progress points, and a false return asks it to stop. `last`
  // starts at the clock's epoch, so the first point always checks. With later points at 5, 12 and
  // 21 ms after a check, only the one at 21 ms takes the GIL.
  session.watch = [last = std::chrono::steady_clock::time_point{}]() mutable {
    const auto now = std::chrono::steady_clock::now();
    if (now - last < std::chrono::milliseconds(20)) return true;
    last = now;
    py::gil_scoped_acquire gil;
    // PyErr_CheckSignals runs Python's signal handlers, and a nonzero result means one of them
    // raised, normally KeyboardInterrupt. The error is cleared because the watch reports the stop
    // only through its return value. The engine's Interrupted failure then carries it back to
    // Python.
    if (PyErr_CheckSignals() != 0) {
      PyErr_Clear();
      return false;
    }
    return true;
  };
  // Clears the watch on every way out, exceptions included, so the engine never calls a watch left
  // over from a finished call.
  struct Reset {
    Session& s;
    ~Reset() { s.watch = nullptr; }
  } reset{session};
  // Declared after the lock and the reset, so it is destroyed first. SIGINT handling is restored
  // before the watch is cleared and before the busy lock is released.
  InterruptHook hook(session.stop);
  try {
    // The release lives inside the try block, so the GIL is taken back before any catch handler
    // runs. That is why the handler can call PyErr_CheckSignals.
    py::gil_scoped_release release;
    return work();
  } catch (const Failure& failure) {
    // A Ctrl+C that Python has not seen yet becomes its KeyboardInterrupt here.
    if (failure.kind == Failure::Interrupted && PyErr_CheckSignals() != 0)
      throw py::error_already_set();
    // Other failures, and Interrupted ones whose signal has already been consumed, go on to the
    // module's exception translator.
    throw;
  }
}

// The memo and verdict that the routh, hurwitz and mikhailov results share. Each of those calls
// adds its own keys to this dict.
py::dict Memo(const MemoResult& r) {
  py::dict d;
  d["memo"] = r.memo;
  d["verdict"] = r.verdict;
  return d;
}

// One (caption, x, y) tuple per curve under "curves". tune adds its other keys to the returned
// dict.
py::dict Curves(const std::vector<CurveData>& curves) {
  py::list list;
  for (const auto& c : curves) list.append(py::make_tuple(c.caption, Array(c.x), Array(c.y)));
  py::dict d;
  d["curves"] = list;
  return d;
}

// When num is None, den is ignored and both polynomials stay empty. When num is given, den must be
// an array too, since Vector refuses None with "den needs …".
TypedTransferFunction Typed(const py::object& n, const py::object& d) {
  TypedTransferFunction typed;
  if (!n.is_none()) {
    typed.n = Vector(n, "num");
    typed.d = Vector(d, "den");
  }
  return typed;
}

}  // namespace

// Every argument that needs Python objects is converted before Call, because the work itself runs
// without the GIL.
PYBIND11_MODULE(_veltan, m) {
  m.doc() = "VELTAN engine bindings (use the veltan package).";
  // Read through Python's threading module, so it is the same kind of ident that
  // PyThread_get_thread_ident returns in InterruptHook.
  g_mainThread = py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>();

  // Interrupted failures become KeyboardInterrupt. Other kinds are looked up in veltan._errors at
  // raise time: Parameter gives ParameterError, File gives FileError, Study gives StudyError, and
  // anything else gives Error, always with the failure's text.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const Failure& failure) {
      if (failure.kind == Failure::Interrupted) {
        PyErr_SetNone(PyExc_KeyboardInterrupt);
        return;
      }
      py::module_ errors = py::module_::import("veltan._errors");
      const char* name = failure.kind == Failure::Parameter ? "ParameterError"
                         : failure.kind == Failure::File    ? "FileError"
                         : failure.kind == Failure::Study   ? "StudyError"
                                                            : "Error";
      PyErr_SetString(errors.attr(name).ptr(), failure.what());
    } catch (const std::bad_alloc&) {
      PyErr_SetString(PyExc_MemoryError, "not enough memory");
    } catch (const std::length_error& error) {
      // A length_error, such as a container asked to grow past its limit, is also reported as
      // MemoryError, but with the library's own message.
      PyErr_SetString(PyExc_MemoryError, error.what());
    } catch (const std::exception& error) {
      // Anything the adapter did not foresee still ends as the package's error.
      py::module_ errors = py::module_::import("veltan._errors");
      PyErr_SetString(errors.attr("Error").ptr(), error.what());
    }
  });

  // LanguageFromCode fills `language` only when the code is known. An unknown code is refused
  // before SetLanguage is reached.
  m.def("set_language", [](const std::string& code) {
    veltan::Language language;
    if (!veltan::LanguageFromCode(code, language))
      throw py::value_error("language needs 'en', 'ru' or 'ro', not '" + code + "'");
    SetLanguage(language);
  });
  m.def("translate", [](const std::string& text) { return Shown(text); });

  // Each scheme-touching method goes through Call, which holds the session's busy lock, its watch
  // and the SIGINT hook for the duration of the engine work.
  py::class_<Session>(m, "Session")
      .def(py::init<const std::string&>())
      .def("open", [](Session& s, const std::string& path) { Call(s, [&] { s.Open(path); }); })
      .def("save", [](Session& s, const std::string& path) { Call(s, [&] { s.Save(path); }); })
      .def("new_probe_scheme", [](Session& s) { Call(s, [&] { s.NewProbeScheme(); }); })
      .def_property_readonly("path", &Session::path)
      .def("blocks",
           [](Session& s) {
             // The Python list is built after Call returns, once the GIL is held again. Each block
             // becomes (number, code, column, row, name).
             py::list list;
             for (const auto& b : Call(s, [&] { return Blocks(s); }))
               list.append(py::make_tuple(b.number, b.code, b.column, b.row, b.name));
             return list;
           })
      .def("parameters",
           [](Session& s, int number) { return Call(s, [&] { return Parameters(s, number); }); })
      .def("set_parameter",
           [](Session& s, int number, const std::string& name, double value) {
             Call(s, [&] { SetParameter(s, number, name, value); });
           })
      .def("simulate",
           [](Session& s, py::object step, py::object time, bool variable, py::object eps) {
             // Step, time and eps given as None stay unset in the request rather than being
             // replaced by a number here.
             SimulationRequest request;
             request.step = OptIn(step);
             request.time = OptIn(time);
             request.eps = OptIn(eps);
             request.variable = variable;
             const SimulationData data = Call(s, [&] { return Simulate(s, request); });
             py::dict d;
             d["end"] = data.end;
             d["message"] = data.message;
             d["step"] = data.step;
             d["time"] = data.time;
             d["variable"] = data.variable;
             d["steps"] = data.steps;
             d["seconds"] = data.seconds;
             d["call_seconds"] = data.callSeconds;
             // Each curve becomes (recorder, curve, code, x, y, graph_x, graph_y), with all series
             // as numpy arrays.
             py::list curves;
             for (const auto& c : data.curves)
               curves.append(py::make_tuple(c.recorder, c.curve, c.code, Array(c.x), Array(c.y),
                                            Array(c.graphX), Array(c.graphY)));
             d["curves"] = curves;
             return d;
           },
           py::arg("step") = py::none(), py::arg("time") = py::none(),
           py::arg("variable") = false, py::arg("eps") = py::none())
      .def("compose",
           [](Session& s, int entry) {
             py::list list;
             // One (probe, num, den) tuple per composed transfer function.
             for (const auto& tf : Call(s, [&] { return Compose(s, entry); }))
               list.append(py::make_tuple(tf.probe, Array(tf.n), Array(tf.d)));
             return list;
           })
      .def("d_decomposition",
           [](Session& s, int entry, py::object n, py::object d, int xb, const std::string& xn,
              double x0, double x1, int nx, int yb, const std::string& yn, double y0, double y1,
              int ny) {
             const TypedTransferFunction typed = Typed(n, d);
             const DecompositionData data = Call(s, [&] {
               return DDecomposition(s, entry, typed, {xb, xn, x0, x1, nx}, {yb, yn, y0, y1, ny});
             });
             // The cells are copied in row-major (C) order, so cell (r, c) is data.cells[r *
             // columns + c]. With 3 columns, cell (1, 2) is element 5.
             py::array_t<int> cells({data.rows, data.columns});
             std::copy(data.cells.begin(), data.cells.end(), cells.mutable_data());
             py::dict out;
             out["x_name"] = data.xName;
             out["y_name"] = data.yName;
             out["x"] = Array(data.x);
             out["y"] = Array(data.y);
             out["cells"] = cells;
             out["complete"] = data.complete;
             return out;
           })
      .def("harmonic",
           [](Session& s, int number, py::object mark, py::object range) {
             // Without a mark, `marked` stays empty and the range stays zeros. A mark is (block
             // number, parameter name) and then requires param_range.
             std::optional<std::pair<int, std::string>> marked;
             std::array<double, 3> r{0, 0, 0};
             if (!mark.is_none()) {
               marked = mark.cast<std::pair<int, std::string>>();
               const auto t = Triple(range, "param_range");
               if (!t) throw Failure(Failure::General, "a study needs param_range=(begin, end, step)");
               r = *t;
             }
             const HarmonicData data = Call(s, [&] { return Harmonic(s, number, marked, r); });
             py::dict d;
             d["frequencies"] = Array(data.frequencies);
             d["amplitudes"] = Array(data.amplitudes);
             d["frequency"] = data.frequency;
             d["amplitude"] = data.amplitude;
             d["asymmetric_relay"] = data.asymmetricRelay;
             d["text"] = data.text;
             d["parameter"] = data.parameter;
             d["values"] = Array(data.values);
             d["study_frequencies"] = Array(data.studyFrequencies);
             d["study_amplitudes"] = Array(data.studyAmplitudes);
             return d;
           })
      .def("popov",
           [](Session& s, int number, py::object range) {
             // The range is optional here: None reaches Popov as an empty optional.
             const auto r = Triple(range, "range");
             const PopovData data = Call(s, [&] { return Popov(s, number, r); });
             py::dict d;
             d["unbounded"] = data.unbounded;
             d["kkrit"] = data.kkrit;
             d["q"] = data.q;
             d["frequencies"] = Array(data.frequencies);
             d["X"] = Array(data.X);
             d["Y"] = Array(data.Y);
             d["text"] = data.text;
             d["hodograph"] = py::make_tuple(Array(data.hodographX), Array(data.hodographY));
             d["line"] = py::make_tuple(Array(data.lineX), Array(data.lineY));
             return d;
           })
      .def("optimize",
           [](Session& s, int criterion, const std::string& formula, int method,
              std::vector<std::pair<int, std::string>> marks, py::object limitation,
              py::object tau, py::object step, py::object time, int entry, py::object range) {
             OptimizeRequest request;
             request.criterion = criterion;
             request.formula = formula;
             request.method = method;
             request.marks = std::move(marks);
             request.limitation = OptIn(limitation);
             request.tau = OptIn(tau);
             request.step = OptIn(step);
             request.time = OptIn(time);
             request.entry = entry;
             // Like the other optional numbers, the range is converted before Call because Triple
             // uses numpy.
             request.range = Triple(range, "range");
             const OptimizeData data = Call(s, [&] { return Optimize(s, request); });
             py::dict d;
             d["names"] = data.names;
             d["start"] = Array(data.start);
             d["best"] = Array(data.best);
             d["value"] = data.bestValue;
             d["evaluations"] = data.evaluations;
             d["end"] = data.end;
             d["history"] = data.history;
             d["history_points"] = data.historyPoints;
             d["failed_trials"] = data.failedTrials;
             d["failures"] = data.failures;
             return d;
           })
      .def("tune",
           [](Session& s, int type, int entry, py::object n, py::object dd, py::object M,
              py::object alpha, py::object range, py::object ti) {
             TuneRequest request;
             request.type = type;
             request.entry = entry;
             request.typed = Typed(n, dd);
             request.M = OptIn(M);
             request.alpha = OptIn(alpha);
             request.range = Triple(range, "range");
             request.ti = Triple(ti, "ti");
             const TuneData data = Call(s, [&] { return Tune(s, request); });
             py::dict d = Curves(data.curves);
             d["kr"] = Opt(data.kr);
             d["limited"] = data.limited;
             d["ti"] = Array(data.ti);
             d["kr_ti"] = Array(data.kr_ti);
             // `chosen` becomes a two-element tuple, or None when the engine chose nothing.
             d["chosen"] = data.chosen ? py::object(py::make_tuple(data.chosen->first,
                                                                   data.chosen->second))
                                       : py::object(py::none());
             d["memo"] = data.memo;
             return d;
           });

  // Runs without a Session, on a scheme passed as raw bytes, so no busy lock or watch is involved.
  // Stops are signalled only through `stop`.
  m.def("run_study",
        [](py::bytes bytes, std::vector<std::pair<int, std::string>> parameters,
           std::vector<std::vector<double>> points, std::vector<std::string> measures,
           int recorder, int curve, py::object step, py::object time, bool variable,
           py::object eps, int threads, bool check_only, py::object progress) {
          StudyRequest request;
          const std::string data = bytes;
          request.bytes.assign(data.begin(), data.end());
          request.parameters = std::move(parameters);
          request.points = std::move(points);
          request.measures = std::move(measures);
          request.recorder = recorder;
          request.curve = curve;
          request.simulation.step = OptIn(step);
          request.simulation.time = OptIn(time);
          request.simulation.eps = OptIn(eps);
          request.simulation.variable = variable;
          request.threads = threads;
          // With check_only the flag starts raised, so RunStudyOf sees a stop request from the
          // outset. The check after the run then does not treat that flag as an interruption.
          std::atomic<bool> stop{check_only};
          // Progress is reported on the calling thread; Ctrl+C is looked at there too.
          std::function<void(std::size_t, std::size_t)> report =
              [&](std::size_t done, std::size_t total) {
                py::gil_scoped_acquire gil;
                if (PyErr_CheckSignals() != 0) {
                  PyErr_Clear();
                  stop = true;
                  return;
                }
                if (!progress.is_none()) {
                  try {
                    progress(done, total);
                  } catch (py::error_already_set&) {
                    stop = true;
                  }
                }
              };
          StudyData data_;
          {
            InterruptHook hook(stop);
            // Declared after the hook, so the GIL is taken back before the hook restores Python's
            // SIGINT handler.
            py::gil_scoped_release release;
            data_ = RunStudyOf(request, &stop, report);
          }
          // If a signal is still pending, Python's own KeyboardInterrupt is raised. If the signal
          // was already consumed in `report`, or the callback raised, the Interrupted failure is
          // translated to KeyboardInterrupt instead.
          if (!check_only && stop.load()) {
            if (PyErr_CheckSignals() != 0) throw py::error_already_set();
            throw Failure(Failure::Interrupted, "interrupted");
          }
          // One row per finished point and one column per measure. The values are copied in
          // row-major order, like the decomposition cells.
          const auto rows = static_cast<py::ssize_t>(data_.done.size());
          const auto columns = static_cast<py::ssize_t>(data_.columns.size());
          py::array_t<double> values({rows, columns});
          std::copy(data_.values.begin(), data_.values.end(), values.mutable_data());
          // Returns (column names, values array, done), where `done` lists the points the rows
          // belong to.
          return py::make_tuple(data_.columns, values, data_.done);
        });
  // Runs with the GIL held, as do monte_carlo_points and most of the pure functions below.
  m.def("grid_points", [](std::vector<std::vector<double>> axes) { return Grid(axes); });
  m.def("monte_carlo_points",
        [](std::vector<double> nominal, std::vector<int> kinds, std::vector<double> relative,
           long long runs, unsigned long long drawsKey) {
          return MonteCarlo(nominal, kinds, relative, runs, drawsKey);
        });

  // Pure functions: they hold no scheme, and release the GIL only where the work may be long.
  m.def("routh", [](py::handle d) {
    const RouthData r = Routh(Vector(d, "den"));
    py::dict out = Memo(r);
    out["first_column"] = Array(r.firstColumn);
    out["determinable"] = r.determinable;
    out["right_roots"] = r.rightRoots;
    return out;
  });
  m.def("hurwitz", [](py::handle d) {
    const HurwitzData r = Hurwitz(Vector(d, "den"));
    py::dict out = Memo(r);
    out["minors"] = Array(r.minors);
    out["texts"] = r.texts;
    out["verdict_word"] = r.verdictWord;
    return out;
  });
  m.def("mikhailov", [](py::handle d) {
    const MikhailovData r = Mikhailov(Vector(d, "den"));
    py::dict out = Memo(r);
    out["stable"] = r.stable;
    out["x_roots"] = Array(r.x);
    out["y_roots"] = Array(r.y);
    return out;
  });
  m.def("mikhailov_curve", [](py::handle d, double w0, double w1, double step) {
    const HodographData r = MikhailovCurve(Vector(d, "den"), w0, w1, step);
    return py::make_tuple(Array(r.x), Array(r.y));
  });
  m.def("roots", [](py::handle p) {
    const auto c = Vector(p, "polynomial");
    RootsData r;
    {
      // The polynomial was converted to a vector first, because Vector needs numpy and therefore
      // the GIL.
      py::gil_scoped_release release;
      r = Roots(c);
    }
    py::dict out;
    out["re"] = Array(r.re);
    out["im"] = Array(r.im);
    out["degree"] = r.degree;
    out["complete"] = r.complete;
    out["by_eigenvalues"] = r.byEigenvalues;
    return out;
  });
  m.def("frequency", [](py::handle n, py::handle d, py::handle w) {
    const auto nc = Vector(n, "num"), dc = Vector(d, "den"), wc = Vector(w, "w");
    FrequencyData r;
    {
      py::gil_scoped_release release;
      // All three inputs are converted before the release, since Vector cannot run without the
      // GIL.
      r = Frequency(nc, dc, wc);
    }
    py::dict out;
    out["re"] = Array(r.re);
    out["im"] = Array(r.im);
    out["A"] = Array(r.a);
    out["20lgA"] = Array(r.db);
    out["Fi"] = Array(r.phase);
    return out;
  });
  m.def("margins", [](py::handle n, py::handle d) {
    const MarginsData r = Margins(Vector(n, "num"), Vector(d, "den"));
    py::dict out;
    out["gm"] = r.gm;
    out["gm_db"] = r.gmDb;
    out["w_pc"] = r.wpc;
    out["pm_deg"] = r.pm;
    out["w_gc"] = r.wgc;
    out["dm"] = r.dm;
    out["phase_crossings"] = r.phaseCrossings;
    out["gain_crossings"] = r.gainCrossings;
    out["gain_index"] = r.gainIndex;
    out["phase_index"] = r.phaseIndex;
    out["delay_index"] = r.delayIndex;
    out["real_everywhere"] = r.realEverywhere;
    out["unit_everywhere"] = r.unitEverywhere;
    return out;
  });
  m.def("margins_grid", [](py::handle n, py::handle d, int points) {
    // Returns a bare array rather than a dict, as error_coefficients and square_functional do too.
    return Array(MarginsGrid(Vector(n, "num"), Vector(d, "den"), points));
  });
  m.def("error_coefficients", [](py::handle n, py::handle d, int k) {
    return Array(ErrorCoefficientsOf(Vector(n, "num"), Vector(d, "den"), k));
  });
  m.def("square_functional", [](py::handle d) { return Array(SquareFunctionalOf(Vector(d, "den"))); });
  m.def("step_info", [](py::handle t, py::handle y, double band, py::object input) {
    // The input level is optional: None reaches StepInfoOf as an empty optional.
    const StepInfoData r = StepInfoOf(Vector(t, "t"), Vector(y, "y"), band, OptIn(input));
    py::dict out;
    out["error"] = r.error;
    out["final"] = r.finalValue;
    out["rise"] = Opt(r.riseTime);
    out["rise_start"] = Opt(r.riseStart);
    out["rise_end"] = Opt(r.riseEnd);
    out["settling"] = Opt(r.settlingTime);
    out["overshoot"] = r.overshoot;
    out["undershoot"] = r.undershoot;
    out["peak"] = r.peak;
    out["peak_time"] = r.peakTime;
    out["error_steady"] = Opt(r.steadyStateError);
    out["fields"] = r.fields;
    return out;
  });
  m.def("synthesize", [](py::handle m1, py::handle n1, py::handle m3, py::handle n3, int t1, int t2) {
    const SynthesisData r = Synthesize(Vector(m1, "M1"), Vector(n1, "N1"), Vector(m3, "M3"),
                                       Vector(n3, "N3"), t1, t2);
    py::dict out;
    // Pointers to the two regulators avoid copying them. Each becomes its own dict under "rg1" and
    // "rg2".
    for (auto [name, g] : {std::pair{"rg1", &r.rg1}, std::pair{"rg2", &r.rg2}}) {
      py::dict reg;
      reg["type"] = g->type;
      reg["k"] = g->k;
      reg["ti"] = g->ti;
      reg["td"] = g->td;
      reg["num"] = Array(g->numerator);
      reg["den"] = Array(g->denominator);
      out[name] = reg;
    }
    out["notes"] = r.notes;
    return out;
  });
}
