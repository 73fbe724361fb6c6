#include "analysis/TransferFunctionRoots.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "methods/AnalysisSession.h"
#include "analysis/ResultValues.h"
#include "blocks/RecordingBlocks.h"
#include "scheme/AtomicFile.h"

namespace veltan {

namespace {

constexpr Color kCyan = 0x00FFFF;

std::string Number(Extended value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
  return buffer;
}

// Writes a whole text file; an error text or "".
std::string WriteFile(const std::filesystem::path& path, const std::string& text) {
  try {
    WriteFileAtomically(path.string(), text);
    return "";
  } catch (const std::exception&) {
    return "Cannot write " + path.string();
  }
}

// A complex number with six significant digits in each part ("-0.5 + j0.866025", "-2").
std::string ComplexValue(Extended re, Extended im) {
  char buffer[96];
  if (im == 0) {
    std::snprintf(buffer, sizeof buffer, "%.6g", static_cast<double>(re));
  } else {
    std::snprintf(buffer, sizeof buffer, "%.6g %c j%.6g", static_cast<double>(re),
                  im < 0 ? '-' : '+', static_cast<double>(std::fabs(im)));
  }
  return buffer;
}

// The roots as the results panel lists them.
std::vector<std::string> RootValues(const std::vector<RootList>& lists) {
  std::vector<std::string> values;
  for (const RootList& roots : lists)
    for (int t = 0; t < roots.Count(); ++t)
      values.push_back("s" + std::to_string(t) + " = " + ComplexValue(roots.re[t], roots.im[t]));
  return values;
}

}  // namespace

MethodResult RootsListing(const std::vector<RootList>& lists) {
  MethodResult out;
  int row = 0;
  for (const RootList& roots : lists)
    for (int t = 0; t < roots.Count(); ++t, ++row) {
      const int y = 250 + 10 * row;
      out.surface.push_back(
          {250, y, "Re" + std::to_string(t) + " =" + ShortScientific1(roots.re[t])});
      out.surface.push_back(
          {400, y, "Im" + std::to_string(t) + " =" + ShortScientific1(roots.im[t])});
    }
  if (row == 0) {
    out.error = "Not found roots";
    out.surface.clear();
    return out;
  }
  out.fill = SurfaceFill{250, 240, -1, -1, kCyan};
  for (const RootList& roots : lists)
    if (roots.byEigenvalues) {
      out.memo.push_back(kRootsByEigenvalues);
      break;
    }
  return out;
}

GraphRequest RootField(const std::vector<RootList>& lists,
                       const std::vector<std::string>& captions) {
  GraphRequest plot;
  plot.plotKind = 12;
  plot.drawingMode = 0;  // separate points
  for (size_t l = 0; l < lists.size(); ++l) {
    GraphCurve curve;
    curve.caption = l < captions.size() ? captions[l] : "Indicator";
    for (int t = 0; t < lists[l].Count(); ++t) {
      curve.x.push_back(static_cast<double>(lists[l].re[t]));
      curve.y.push_back(static_cast<double>(lists[l].im[t]));
    }
    plot.curves.push_back(std::move(curve));
  }
  return plot;
}

std::string WriteRootFiles(const std::string& folder, const RootList& roots) {
  const std::filesystem::path mcad = std::filesystem::path(folder) / "mcad";
  std::error_code error;
  std::filesystem::create_directories(mcad, error);
  if (!std::filesystem::is_directory(mcad, error)) return "Cannot write " + mcad.string();
  std::string u, v;
  for (int t = 0; t < roots.Count(); ++t) {
    u += Number(roots.re[t]) + "\n";
    v += Number(roots.im[t]) + "\n";
  }
  const std::string result = WriteFile(mcad / "root_u.prn", u);
  return result.empty() ? WriteFile(mcad / "root_v.prn", v) : result;
}

void RunRoots(AnalysisSession& session, FrequencyBlock& probe) {
  const auto w = session.Analysed(probe);
  if (!w) return;
  const int code = CodeNumber(session.methodCode);
  const bool numerator = code == 41 || code == 43 || code == 45;
  const bool denominator = code != 41 && code != 43;
  std::vector<RootList> lists;
  std::vector<std::string> captions;
  if (numerator) {
    lists.push_back(FindRoots(w->N));
    captions.push_back(code == 45 ? "N(s)" : "Indicator");
    session.state().numeratorRoots = lists.back();
  }
  if (denominator) {
    lists.push_back(FindRoots(w->D));
    captions.push_back(code == 45 ? "D(s)" : "Indicator");
    session.state().denominatorRoots = lists.back();
  }
  MethodResult listing = RootsListing(lists);
  if (listing.error.empty()) ShowResultValues(session.host().Methods(), RootValues(lists));
  session.Present(listing);
  if (!listing.error.empty()) return;
  for (const RootList& roots : lists)
    if (!roots.Complete())
      session.host().ShowNotice("Found " + std::to_string(roots.Count()) + " of " +
                                std::to_string(roots.degree) + " roots");
  const RootList& last = lists.back().Count() > 0 ? lists.back() : lists.front();
  const std::string written = WriteRootFiles(session.host().ProgramFolder(), last);
  if (!written.empty()) session.host().ShowError(written);
  if (code >= 43) {
    MethodResult field;
    field.plots.push_back(RootField(lists, captions));
    session.Present(field);
  }
}

void RunRootsAnimation(AnalysisSession& session, FrequencyBlock& probe) {
  Scheme* scheme = session.RunScheme();
  if (!scheme) return;
  ParameterRegistry& registry = session.registry();
  registry.Clear();
  for (const auto& block : scheme->BlockList()) block->RegisterParameters(registry);
  if (registry.Count() == 0) {
    session.host().ShowNotice(" Variable paramter not choised ");
    return;
  }
  if (registry.Count() >= 2) {
    session.host().ShowNotice(" Too many variable parameters ");
    return;
  }
  ParameterRecord& parameter = registry.Entry(0);
  const std::string beginLabel = parameter.name + "(begin)", endLabel = parameter.name + "(end)";
  Real48 begin = 50, end = 70, steps = 5;
  int count = 0;
  for (;;) {
    if (!session.dialog().EditValues({{beginLabel.c_str(), &begin, nullptr},
                                      {endLabel.c_str(), &end, nullptr},
                                      {"Steps count", &steps, nullptr}}))
      return;
    const Extended rounded = std::round(Extended(steps));
    if (rounded > kMaxAnimationSteps) {
      session.host().ShowNotice(" Maximum points may be 5 ");
    } else if (rounded < 2) {
      session.host().ShowNotice(" Minimum points may be 2 ");
    } else {
      count = static_cast<int>(rounded);
      break;
    }
  }
  const Extended step = (Extended(end) - Extended(begin)) / (count - 1);
  const Real48 original = parameter.value;
  std::vector<AnimationStep> kept;
  for (int v = 1; v <= count; ++v) {
    parameter.value = Extended(begin) + (v - 1) * step;
    const auto w = session.Compose(probe);
    if (!w) break;
    std::string text = "step:" + std::to_string(v) + " Num:" + std::to_string(w->D.degree) + "\n";
    for (const Real48& c : w->D.coef) text += Number(c) + "\n";
    const std::string written =
        WriteFile(std::filesystem::path(session.host().ProgramFolder()) / "tmpfile.txt", text);
    if (!written.empty()) session.host().ShowError(written);
    AnimationStep current{parameter.value, FindRoots(w->D)};
    MethodResult listing = RootsListing({current.roots});
    if (listing.error.empty())
      ShowResultValues(session.host().Methods(), RootValues({current.roots}));
    listing.surface.push_back({250, 240, "Step N " + std::to_string(v)});
    session.Present(listing);
    kept.push_back(std::move(current));
  }
  // The scheme keeps its own value: the animation only looked at others.
  parameter.value = original;
  session.Compose(probe);
  if (kept.empty()) return;
  session.state().animationParameter = parameter.name;
  session.state().animation = std::move(kept);
  session.host().Methods().ShowMethodList(MethodList::RootsLevel);
}

void RunRootsLevel(AnalysisSession& session, FrequencyBlock&) {
  const auto& steps = session.state().animation;
  if (steps.empty()) {
    session.host().ShowError("No roots animation has been run");
    return;
  }
  std::vector<RootList> lists;
  std::vector<std::string> captions;
  for (size_t v = 0; v < steps.size(); ++v) {
    lists.push_back(steps[v].roots);
    captions.push_back("Step N " + std::to_string(v + 1));
  }
  auto plot = [&](size_t first, size_t last) {  // steps first..last as one plot
    return session.host().ViewGraph(
        RootField({lists.begin() + first, lists.begin() + last + 1},
                  {captions.begin() + first, captions.begin() + last + 1}));
  };
  const size_t n = lists.size();
  switch (CodeNumber(session.methodCode)) {
    case 103:
      plot(0, n - 1);
      break;
    case 104:
      // One set at a time: PgUp goes back, Home and End to the first and last, Esc stops,
      // any other key goes on.
      for (size_t v = 0; v < n;) {
        const int key = plot(v, v);
        if (key == GraphViewer::kExitEsc) break;
        if (key == GraphViewer::kExitPgUp)
          v = v > 0 ? v - 1 : 0;
        else if (key == GraphViewer::kExitHome)
          v = 0;
        else if (key == GraphViewer::kExitEnd)
          v = n - 1 == v ? n : n - 1;
        else
          ++v;
      }
      break;
    default:
      for (size_t v = 0; v < n; ++v)
        if (plot(0, v) == GraphViewer::kExitEsc) break;
      break;
  }
}

}  // namespace veltan
