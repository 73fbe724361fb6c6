#include "scheme/BlockFactory.h"

#include <iterator>

#include "blocks/ComPortBlock.h"
#include "blocks/LinearBlocks.h"
#include "blocks/PendingBlocks.h"
#include "blocks/RecordingBlocks.h"
#include "blocks/TestSignalSources.h"
#include "scheme/Catalogue.h"

namespace veltan {

namespace {

template <typename T>
std::unique_ptr<BlockObject> Make() {
  return std::make_unique<T>();
}

struct FactoryEntry {
  int code;
  std::unique_ptr<BlockObject> (*make)();
};

// Every block code and its type. PendingBlock marks a code whose model is not built yet.
constexpr FactoryEntry kFactory[] = {
    {17, Make<SummingJunction>},
    {18, Make<SubtractingJunction>},
    {19, Make<SubtractingJunction>},
    {20, Make<SubtractingJunction>},
    {21, Make<MultiplyingJunction>},
    {22, Make<AperiodicLink>},
    {23, Make<RealDifferentiatingLink>},
    {24, Make<IntegroDifferentiatingLink>},
    {25, Make<PiRegulator>},
    {26, Make<OscillatoryLink>},
    {27, Make<IntegratingLink>},
    {28, Make<PendingBlock>},
    {29, Make<IdealDifferentiatingLink>},
    {30, Make<Amplifier>},
    {31, Make<PendingBlock>},
    {32, Make<Inverter>},
    {33, Make<StepSource>},
    {34, Make<HarmonicSource>},
    {35, Make<RandomSource>},
    {36, Make<DeltaSource>},
    {37, Make<RampSource>},
    {38, Make<PendingBlock>},
    {39, Make<PendingBlock>},
    {40, Make<PendingBlock>},
    {41, Make<PendingBlock>},
    {42, Make<PendingBlock>},
    {43, Make<PendingBlock>},
    {44, Make<PendingBlock>},
    {45, Make<PendingBlock>},
    {46, Make<PendingBlock>},
    {47, Make<OptimizationBlock>},
    {48, Make<PendingBlock>},
    {49, Make<PendingBlock>},
    {50, Make<PendingBlock>},
    {51, Make<PendingBlock>},
    {52, Make<PendingBlock>},
    {53, Make<PendingBlock>},
    {54, Make<PendingBlock>},
    {55, Make<PendingBlock>},
    {56, Make<PendingBlock>},
    {57, Make<PendingBlock>},
    {58, Make<PendingBlock>},
    {59, Make<PendingBlock>},
    {60, Make<FrequencyBlock>},
    {61, Make<Plotter>},
    {62, Make<TimeCharacteristics>},
    {63, Make<PhasePlane>},
    {64, Make<PendingBlock>},
    {65, Make<PendingBlock>},
    {66, Make<PendingBlock>},
    {67, Make<PendingBlock>},
    {68, Make<PendingBlock>},
    {69, Make<PendingBlock>},
    {70, Make<PendingBlock>},
    {71, Make<PendingBlock>},
    {72, Make<PendingBlock>},
    {73, Make<PendingBlock>},
    {74, Make<PendingBlock>},
    {75, Make<PendingBlock>},
    {76, Make<PendingBlock>},
    {77, Make<PendingBlock>},
    {78, Make<PendingBlock>},
    {79, Make<PendingBlock>},
    {80, Make<PendingBlock>},
    {81, Make<PendingBlock>},
    {82, Make<PendingBlock>},
    {83, Make<PendingBlock>},
    {84, Make<PendingBlock>},
    {85, Make<PendingBlock>},
    {86, Make<PendingBlock>},
    {87, Make<PendingBlock>},
    {88, Make<PendingBlock>},
    {89, Make<PendingBlock>},
    {90, Make<PendingBlock>},
    {91, Make<PendingBlock>},
    {92, Make<PendingBlock>},
    {93, Make<PendingBlock>},
    {94, Make<PendingBlock>},
    {95, Make<PendingBlock>},
    {96, Make<PendingBlock>},
    {97, Make<PendingBlock>},
    {98, Make<PendingBlock>},
    {99, Make<PendingBlock>},
    {100, Make<PendingBlock>},
    {101, Make<PendingBlock>},
    {102, Make<PendingBlock>},
    {103, Make<PendingBlock>},
    {104, Make<PendingBlock>},
    {105, Make<PendingBlock>},
    {106, Make<PendingBlock>},
    {107, Make<PendingBlock>},
    {108, Make<PendingBlock>},
    {109, Make<PendingBlock>},
    {110, Make<PendingBlock>},
    {111, Make<PendingBlock>},
    {112, Make<PendingBlock>},
    {113, Make<PendingBlock>},
    {114, Make<PendingBlock>},
    {115, Make<PendingBlock>},
    {116, Make<PendingBlock>},
    {117, Make<PendingBlock>},
    {118, Make<PendingBlock>},
    {119, Make<PendingBlock>},
    {120, Make<PendingBlock>},
    {121, Make<PendingBlock>},
    {122, Make<PendingBlock>},
    {123, Make<PendingBlock>},
    {124, Make<PendingBlock>},
    {125, Make<PendingBlock>},
    {126, Make<PendingBlock>},
    {127, Make<PendingBlock>},
    {128, Make<PendingBlock>},
    {129, Make<PendingBlock>},
    {130, Make<PendingBlock>},
    {131, Make<PendingBlock>},
    {132, Make<PendingBlock>},
    {133, Make<PendingBlock>},
    {134, Make<PendingBlock>},
    {135, Make<PendingBlock>},
    {136, Make<PendingBlock>},
    {137, Make<PendingBlock>},
    {138, Make<PendingBlock>},
    {139, Make<PendingBlock>},
    {140, Make<PendingBlock>},
    {141, Make<PendingBlock>},
    {142, Make<PendingBlock>},
    {143, Make<PendingBlock>},
    {144, Make<ComPortBlock>},
    {145, Make<PendingBlock>},
    {146, Make<PendingBlock>},
    {147, Make<PendingBlock>},
};

// Every code from the first to the last block code, each once and in order, so a code finds its
// entry by position.
constexpr bool EveryCodeInOrder() {
  if (std::size(kFactory) != kLastBlockCode - kFirstBlockCode + 1) return false;
  for (size_t i = 0; i < std::size(kFactory); ++i)
    if (kFactory[i].code != kFirstBlockCode + static_cast<int>(i)) return false;
  return true;
}
static_assert(EveryCodeInOrder(), "one entry per block code, in code order");

}  // namespace

std::unique_ptr<BlockObject> CreateBlock(int code) {
  if (code < kFirstBlockCode || code > kLastBlockCode) return nullptr;
  auto block = kFactory[code - kFirstBlockCode].make();
  block->Output = 0;
  block->Code = static_cast<std::uint8_t>(code);
  block->SetDefaults();
  return block;
}

bool IsBlockModelBuilt(int code) {
  if (code < kFirstBlockCode || code > kLastBlockCode) return false;
  return kFactory[code - kFirstBlockCode].make != &Make<PendingBlock>;
}

}  // namespace veltan
