// Point files (".pnt"): one curve as text, lines ending in CR LF, Windows-1251.
#pragma once

#include <string>

#include "graphs/PlotEngine.h"

namespace veltan {

// The count field of line 4 holds at most five digits, so a file carries at most this many points.
constexpr int kMaxPointFileCount = 99999;

// Writes the curve with the plot title and the run's step kind; atomically, throws
// std::runtime_error with the reason on failure (also for more than kMaxPointFileCount points,
// which could not be read back).
void WritePointFile(const std::string& path, const Curve& curve, const std::string& plotTitle,
                    bool variableStep);
// The file's text in UTF-8; the file holds it in Windows-1251.
std::string PointFileText(const Curve& curve, const std::string& plotTitle, bool variableStep);

enum class PointFileStatus {
  Read,          // curve holds the points; its caption is the base name in capitals
  NotPntName,    // the name does not end in ".pnt": nothing happens
  NotOurs,       // the second line is not "Created by programm VELTAN": caption cleared, no message
  CountInvalid,  // characters 20..24 of line 4 are not a count: "File read error"
  Damaged,       // a point line is missing or not two numbers: "File read error"
  Unreadable,    // the file cannot be opened: "File read error"
};

// The message a status shows: "File read error", or empty for Read, NotPntName and NotOurs.
std::string PointFileMessage(PointFileStatus status);

struct PointFileResult {
  PointFileStatus status = PointFileStatus::Read;
  Curve curve;  // empty (caption too) unless status is Read
};

PointFileResult ReadPointFile(const std::string& path);
// `text` is the file's bytes; only ASCII is interpreted, so either encoding reads alike.
PointFileResult ParsePointFileText(const std::string& text, const std::string& path);

}  // namespace veltan
