// plot and pnt: a point file drawn alone as the viewer shows it, or listed point by point.
#include <iostream>
#include <optional>

#include "app/cli/Cli.h"
#include "graphs/PlotEngine.h"
#include "graphs/PointFile.h"
#include "graphs/SvgCanvas.h"
#include "scheme/Parameters.h"

namespace veltan::cli {

namespace {

// The graph viewer's picture, with room above it for the title and below it for the scale
// captions and the curves' captions: the picture reads the same outside the program.
constexpr int kPictureWidth = 668, kPictureHeight = 448 + PlotEngine::kTitleHeight + 54;

// A point file as the viewer's "Open..." reads it into slot 1; nothing when it was not read.
std::optional<Curve> OpenPointFile(const std::string& path, ScriptedHost& host, int& status) {
  PointFileResult result = ReadPointFile(path);
  switch (result.status) {
    case PointFileStatus::Read:
      return std::move(result.curve);
    case PointFileStatus::NotPntName:
      status = Usage(path + " is not a .pnt file");
      return std::nullopt;
    case PointFileStatus::NotOurs:
      // The viewer ignores such a file without a word; here that leaves nothing to do.
      std::cerr << "veltan-cli: " << path << " is not a point file of this program\n";
      status = kBadUsage;
      return std::nullopt;
    default:
      host.ShowError(PointFileMessage(result.status));
      status = kReportedError;
      return std::nullopt;
  }
}

}  // namespace

int Plot(const Arguments& args, ScriptedHost& host) {
  if (!args.Has("--svg")) return Usage("plot needs --svg OUT.svg");
  int kind = 0;
  if (args.Has("--kind")) {
    const auto value = ParseParameterText(args.Option("--kind"));
    if (!value || *value < 0 || *value > 13 || *value != static_cast<int>(*value))
      return Usage("--kind needs a plot kind 0..13");
    kind = static_cast<int>(*value);
  }
  int status = kOk;
  std::optional<Curve> curve = OpenPointFile(args.positional[0], host, status);
  if (!curve) return status;
  PlotEngine engine;
  engine.plotKind = kind;
  engine.Slot(1) = std::move(*curve);
  SvgCanvas canvas(kPictureWidth, kPictureHeight);
  engine.DrawDocument(canvas, kPictureWidth, kPictureHeight);
  WriteText(args.Option("--svg"), canvas.Document(), host);
  return Status(host);
}

int Points(const Arguments& args, ScriptedHost& host) {
  int status = kOk;
  const std::optional<Curve> curve = OpenPointFile(args.positional[0], host, status);
  if (!curve) return status;
  std::cout << "point,x,y\n";
  for (int i = 0; i < curve->Count(); ++i)
    std::cout << i << ',' << Number(curve->x[i]) << ',' << Number(curve->y[i]) << '\n';
  return Status(host);
}

}  // namespace veltan::cli
