/*
 * Turns a block code into a new block of the code's concrete type through one table, looked up at
 * index code minus kFirstBlockCode. A compile-time check ties the table to the code range, so
 * CreateBlock, DeclaredParameters and IsBlockModelBuilt each need only a range test before
 * indexing. CreateBlock also zeroes the output, stores the code and sets defaults. BlockFamilies
 * offers the same lookups through the BlockFactory interface. Several codes share one type (54 to
 * 59 all make an InputSelector), so blocks of a shared type differ at creation only in the stored
 * Code and what SetDefaults does with it.
 */
#include "blocks/BlockFactory.h"

#include <iterator>

#include "blocks/Backlash.h"
#include "blocks/ComPortBlock.h"
#include "blocks/DelayLinks.h"
#include "blocks/Filters.h"
#include "blocks/LinearBlocks.h"
#include "blocks/LogicElements.h"
#include "blocks/ParameterSchedule.h"
#include "blocks/PendingBlocks.h"
#include "blocks/PulseElements.h"
#include "blocks/RecordingBlocks.h"
#include "blocks/Relays.h"
#include "blocks/Selectors.h"
#include "blocks/ShapingBlocks.h"
#include "blocks/SignalGenerators.h"
#include "blocks/SmallGenerators.h"
#include "blocks/StaticFunctions.h"
#include "blocks/TestSignalSources.h"
#include "blocks/TransferFunctionLinks.h"
#include "blocks/Triggers.h"
#include "blocks/TypicalStructures.h"
#include "blocks/Visualizers.h"
#include "scheme/Catalogue.h"
#include "scheme/CellCodes.h"

namespace veltan {

namespace {

// One instantiation per type gives every table entry a plain function pointer. IsBlockModelBuilt
// relies on this: it compares an entry's pointer with the address of Make<PendingBlock>.
template <typename T>
std::unique_ptr<BlockObject> Make() {
  return std::make_unique<T>();
}

// The type of every block code, in code order; PendingBlock marks a code whose model is not
// built yet.
constexpr struct {
  // Used only by the compile-time order check; every lookup indexes the table by position, never
  // by searching this field.
  int code;
  // Each call builds a fresh, default-constructed block that the caller owns; the table itself
  // holds no blocks.
  std::unique_ptr<BlockObject> (*make)();
} kTypes[] = {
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
    {44, Make<ToggleTrigger>},
    {45, Make<Backlash>},
    {46, Make<TypedTransferFunction>},
    {47, Make<OptimizationBlock>},
    {48, Make<AnalogToLogic>},
    {49, Make<UniversalInverter>},
    {50, Make<ControlledIntegrator>},
    {51, Make<ControlledIntegrator>},
    {52, Make<RelayContact>},
    {53, Make<RelayContact>},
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
    {78, Make<ParameterSchedule>},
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
    {91, Make<NotGate>},
    {92, Make<LogicGate>},
    {93, Make<LogicGate>},
    {94, Make<LogicGate>},
    {95, Make<LogicGate>},
    {96, Make<LogicGate>},
    {97, Make<RandomBinarySource>},
    {98, Make<LeftLimiter>},
    {99, Make<RightLimiter>},
    {100, Make<MaximumSelector>},
    {101, Make<MinimumSelector>},
    {102, Make<DigitalRegulator>},
    {103, Make<AmplitudeControlledGenerator>},
    {104, Make<FrequencyControlledGenerator>},
    {105, Make<RectangularPulseGenerator>},
    {106, Make<PulseTrainGenerator>},
    {107, Make<TrianglePulseGenerator>},
    {108, Make<SawtoothGenerator>},
    {109, Make<SquareWaveGenerator>},
    {110, Make<AlternatingSawtoothGenerator>},
    {111, Make<AlternatingSawtoothGenerator>},
    {112, Make<TimeFunctionGenerator<112>>},
    {113, Make<TimeFunctionGenerator<113>>},
    {114, Make<TimeFunctionGenerator<114>>},
    {115, Make<TimeFunctionGenerator<115>>},
    {116, Make<TimeFunctionGenerator<116>>},
    {117, Make<AlternatingSawtoothGenerator>},
    {118, Make<PolynomialGenerator>},
    {119, Make<OneShotGenerator>},
    {120, Make<TimeFunctionGenerator<120>>},
    {121, Make<TimeFunctionGenerator<121>>},
    {122, Make<TimeFunctionGenerator<122>>},
    {123, Make<ExtremeMemory>},
    {124, Make<ExtremeMemory>},
    {125, Make<SignalSwitch>},
    {126, Make<SignalSwitch>},
    {127, Make<Trigger>},
    {128, Make<Trigger>},
    {129, Make<Trigger>},
    {130, Make<Trigger>},
    {131, Make<Trigger>},
    {132, Make<Trigger>},
    {133, Make<Trigger>},
    {134, Make<Trigger>},
    {135, Make<Trigger>},
    {136, Make<Multiplexer>},
    {137, Make<PulseCounter>},
    {138, Make<LowPassFilter>},
    {139, Make<SecondOrderLowPassFilter>},
    {140, Make<HighPassFilter>},
    {141, Make<SecondOrderHighPassFilter>},
    {142, Make<BandPassFilter>},
    {143, Make<BandStopFilter>},
    {144, Make<ComPortBlock>},
    {145, Make<PointerVisualizer>},
    {146, Make<DigitalVisualizer>},
    {147, Make<DiodeVisualizer>},
};

// Evaluated at compile time. The table must have exactly one entry per code, and entry i must hold
// code kFirstBlockCode + i, so code c sits at index c - kFirstBlockCode. With the codes 17 to 147
// that is 131 entries, and code 45 (Backlash) is at index 28.
constexpr bool EveryCodeInOrder() {
  if (std::size(kTypes) != kLastBlockCode - kFirstBlockCode + 1) return false;
  for (size_t i = 0; i < std::size(kTypes); ++i)
    if (kTypes[i].code != kFirstBlockCode + static_cast<int>(i)) return false;
  return true;
}
// A missing, duplicated or misplaced entry stops the build, so an index lookup cannot return the
// type of a neighbouring code.
static_assert(EveryCodeInOrder(), "one type per block code, in code order");

// A stateless adapter from the BlockFactory interface to the free functions, so both ways of
// making blocks read the same table.
class BlockFamilyFactory final : public BlockFactory {
 public:
  std::unique_ptr<BlockObject> Create(int code) const override { return CreateBlock(code); }
  bool IsBuilt(int code) const override { return IsBlockModelBuilt(code); }
};

}  // namespace

// Function-local static: constructed on the first call, with thread-safe initialization, and the
// same object is returned on every call after that.
const BlockFactory& BlockFamilies() {
  static const BlockFamilyFactory factory;
  return factory;
}

// The range test comes before indexing. An out-of-range code returns null and never touches the
// table.
std::unique_ptr<BlockObject> CreateBlock(int code) {
  if (code < kFirstBlockCode || code > kLastBlockCode) return nullptr;
  auto block = kTypes[code - kFirstBlockCode].make();
  block->Output = 0;
  // Output and Code are already in place when SetDefaults runs. The narrowing to std::uint8_t
  // keeps the code unchanged because the range test has already limited it to 17..147.
  block->Code = static_cast<std::uint8_t>(code);
  block->SetDefaults();
  return block;
}

// Unlike CreateBlock, the temporary block here gets no Code and no SetDefaults call, and it is
// destroyed when the statement ends. Only its type's declarations are read.
std::span<const ParameterDeclaration> DeclaredParameters(int code) {
  if (code < kFirstBlockCode || code > kLastBlockCode) return {};
  // The declarations are static tables of the type; a block made for the purpose shows which.
  return kTypes[code - kFirstBlockCode].make()->ParameterDeclarations();
}

// An out-of-range code counts as not built. Any code whose entry names a type other than
// PendingBlock counts as built.
bool IsBlockModelBuilt(int code) {
  if (code < kFirstBlockCode || code > kLastBlockCode) return false;
  return kTypes[code - kFirstBlockCode].make != &Make<PendingBlock>;
}

}  // namespace veltan
