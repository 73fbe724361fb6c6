// The COM-port block: outside equipment inside the simulated loop, one character each way per
// step over the serial link.
#pragma once

#include "scheme/BlockObject.h"

namespace veltan {

// 144: in real time, send the input x as the character EncodeSent(x) and output the value of the
// last character received, DecodeReceived(d) (the output holds on 127 and until a character has
// come); the first step waits until 150 ms of ticks have passed, so the equipment answers it.
// In machine time y = x. Without an input the block does nothing. Parameter "NomerCOM": the
// port "COM" + n.
class ComPortBlock final : public BlockObject {
 public:
  // Parameter indices, in the order of the declaration.
  enum : int { kPort };
  static constexpr std::int32_t kFirstAnswerTicks = 150;

  ComPortBlock();
  // The dialog, then the port check: the port "COM" + n is opened if no port is open.
  void Open(OpenContext& context) override;
  // In real time the port is made ready for the run (opened if it is not).
  void ResetState(const RunContext& run) override;
  void Step(const RunContext& run) override;
  int PortNumber() const;
};

}  // namespace veltan
