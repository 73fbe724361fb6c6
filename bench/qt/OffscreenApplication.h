// The main() of the drawing benchmarks: text needs the font database of a GUI application, so
// the benchmarks run inside a QGuiApplication on the offscreen platform (no display needed).
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>

#define VELTAN_OFFSCREEN_BENCHMARK_MAIN()                             \
  int main(int argc, char** argv) {                                   \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))               \
      qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));            \
    benchmark::Initialize(&argc, argv);                               \
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    QGuiApplication application(argc, argv);                          \
    benchmark::RunSpecifiedBenchmarks();                              \
    benchmark::Shutdown();                                            \
    return 0;                                                         \
  }
