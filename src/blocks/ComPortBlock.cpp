#include "blocks/ComPortBlock.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Host.h"
#include "serial/ByteCode.h"
#include "serial/SerialLink.h"

namespace veltan {

namespace {
constexpr ParameterDeclaration kComPort[] = {{"NomerCOM", "NomerCOM", 2}};
static_assert(std::string_view(kComPort[ComPortBlock::kPort].name) == "NomerCOM");

}  // namespace

ComPortBlock::ComPortBlock() : BlockObject(kComPort) {}

int ComPortBlock::PortNumber() const {
  // Rounded to the nearest whole number (ties to even); a number no port has (0, -3) is kept
  // within bounds and left for the port's open to refuse.
  return static_cast<int>(std::clamp(std::nearbyint(Param(kPort)), -9999.0L, 99999.0L));
}

void ComPortBlock::Open(OpenContext& context) {
  BlockObject::Open(context);
  SerialLink* serial = context.host.Serial();
  if (!serial) return;
  serial->SetBlockPort(PortNumber());
  serial->Check();
}

void ComPortBlock::ResetState(const RunContext& run) {
  Output = 0;
  if (run.realTime && run.serial && Inputs[0]) run.serial->Engage(PortNumber());
}

void ComPortBlock::Step(const RunContext& run) {
  if (!Inputs[0]) return;
  const Extended x = InputValue(0);
  if (!run.realTime || !run.serial) {
    Output = x;
    return;
  }
  SerialLink& serial = *run.serial;
  if (!serial.Write(EncodeSent(x))) return;
  if (run.k == 0 && run.monitor) {
    // The equipment gets time to answer the first character.
    while (run.monitor->RealTimeTicks() < kFirstAnswerTicks && !serial.Failed())
      run.monitor->WaitForEvents();
  }
  if (const auto d = serial.LastReceived())
    if (const auto y = DecodeReceived(*d)) Output = *y;
}

}  // namespace veltan
