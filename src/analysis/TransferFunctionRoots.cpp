/*
 * Turns lists of roots into main-window output. RootsListing writes Re and Im texts row after row
 * on the drawing surface, RootField makes a point plot with one curve per list, and WriteRootFiles
 * writes the real and imaginary parts to two export files.
 */
#include "analysis/TransferFunctionRoots.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "scheme/AtomicFile.h"

namespace veltan {

namespace {

constexpr Color kCyan = 0x00FFFF;

// The value goes through double, and 17 significant digits are enough to reproduce that double
// exactly.
std::string Number(Extended value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
  return buffer;
}

}  // namespace

MethodResult RootsListing(const std::vector<RootList>& lists) {
  MethodResult out;
  // The row counter runs on across lists, so the lists stack one under another, while each list
  // numbers its own roots from 0. For example, lists of 2 and 3 roots take the rows at y = 250 to
  // 290.
  int row = 0;
  for (const RootList& roots : lists)
    for (int t = 0; t < roots.Count(); ++t, ++row) {
      const int y = 250 + 10 * row;
      out.surface.push_back(
          {250, y, "Re" + std::to_string(t) + " =" + ShortScientific1(roots.re[t])});
      out.surface.push_back(
          {400, y, "Im" + std::to_string(t) + " =" + ShortScientific1(roots.im[t])});
    }
  // row stays 0 only when no list holds a root.
  if (row == 0) {
    out.error = "Not found roots";
    out.surface.clear();
    return out;
  }
  out.fill = SurfaceFill{250, 240, -1, -1, kCyan};
  // The eigenvalue note is added once, however many lists were found that way.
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
    // Lists without a matching caption are named "Indicator".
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
  // The error_code forms do not throw. Whether the folder is usable is decided by the is_directory
  // check that follows.
  std::filesystem::create_directories(mcad, error);
  if (!std::filesystem::is_directory(mcad, error)) return "Cannot write " + mcad.string();
  std::string u, v;
  for (int t = 0; t < roots.Count(); ++t) {
    u += Number(roots.re[t]) + "\n";
    v += Number(roots.im[t]) + "\n";
  }
  // root_v.prn is written only after root_u.prn succeeds. The first error text is returned.
  const std::string result = WriteResultFile((mcad / "root_u.prn").string(), u);
  return result.empty() ? WriteResultFile((mcad / "root_v.prn").string(), v) : result;
}

}  // namespace veltan
