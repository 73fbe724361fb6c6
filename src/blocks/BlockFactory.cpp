#include "scheme/BlockFactory.h"

#include <iterator>

#include "blocks/Backlash.h"
#include "blocks/ComPortBlock.h"
#include "blocks/DelayLinks.h"
#include "blocks/LinearBlocks.h"
#include "blocks/PendingBlocks.h"
#include "blocks/PulseElements.h"
#include "blocks/RecordingBlocks.h"
#include "blocks/Relays.h"
#include "blocks/Selectors.h"
#include "blocks/ShapingBlocks.h"
#include "blocks/SmallGenerators.h"
#include "blocks/StaticFunctions.h"
#include "blocks/TestSignalSources.h"
#include "blocks/TransferFunctionLinks.h"
#include "blocks/TypicalStructures.h"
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
    {28, Make<TypedTransferFunction>},
    {29, Make<IdealDifferentiatingLink>},
    {30, Make<Amplifier>},
    {31, Make<TransportDelay>},
    {32, Make<Inverter>},
    {33, Make<StepSource>},
    {34, Make<HarmonicSource>},
    {35, Make<RandomSource>},
    {36, Make<DeltaSource>},
    {37, Make<RampSource>},
    {38, Make<Modulus>},
    {39, Make<PulseElement>},
    {40, Make<SpecialFormModulator>},
    {41, Make<FirstKindModulator>},
    {42, Make<SecondKindModulator>},
    {43, Make<Parabola>},
    {44, Make<Trigger>},
    {45, Make<Backlash>},
    {46, Make<TypedTransferFunction>},
    {47, Make<OptimizationBlock>},
    {48, Make<AnalogToLogic>},
    {49, Make<UniversalInverter>},
    {50, Make<PendingBlock>},
    {51, Make<PendingBlock>},
    {52, Make<PendingBlock>},
    {53, Make<PendingBlock>},
    {54, Make<InputSelector>},
    {55, Make<InputSelector>},
    {56, Make<InputSelector>},
    {57, Make<InputSelector>},
    {58, Make<InputSelector>},
    {59, Make<InputSelector>},
    {60, Make<FrequencyBlock>},
    {61, Make<Plotter>},
    {62, Make<TimeCharacteristics>},
    {63, Make<PhasePlane>},
    {64, Make<ControlledDelay>},
    {65, Make<InverseProportion>},
    {66, Make<IdealRelay>},
    {67, Make<Saturation>},
    {68, Make<SaturationWithDeadZone>},
    {69, Make<DeadZone>},
    {70, Make<RelayWithDeadZone>},
    {71, Make<HysteresisRelay>},
    {72, Make<HysteresisRelayWithDeadZone>},
    {73, Make<PowerFunction>},
    {74, Make<AsymmetricAmplifier>},
    {75, Make<PowerOfConstant>},
    {76, Make<UniversalQuantizer>},
    {77, Make<BinaryQuantizer>},
    {78, Make<PendingBlock>},
    {79, Make<QuadraticFunction>},
    {80, Make<SignumRelay>},
    {81, Make<Commutator>},
    {82, Make<TypicalStructure>},
    {83, Make<TypicalStructure>},
    {84, Make<Comparator>},
    {85, Make<SineFunction>},
    {86, Make<CosineFunction>},
    {87, Make<TangentFunction>},
    {88, Make<ArctangentFunction>},
    {89, Make<ExponentialFunction>},
    {90, Make<LogarithmFunction>},
    {91, Make<PendingBlock>},
    {92, Make<PendingBlock>},
    {93, Make<PendingBlock>},
    {94, Make<PendingBlock>},
    {95, Make<PendingBlock>},
    {96, Make<PendingBlock>},
    {97, Make<RandomBinarySource>},
    {98, Make<LeftLimiter>},
    {99, Make<RightLimiter>},
    {100, Make<MaximumSelector>},
    {101, Make<MinimumSelector>},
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
