#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "serial/ByteCode.h"

namespace veltan {
namespace {

constexpr Extended q = kByteQuantum;

TEST(ByteCodeTest, CharacterSentForAValue) {
  const struct {
    Extended x;
    int sent;
  } cases[] = {
      {0, 128},
      {5, 1},
      {-5, 255},
      {q, 127},
      {-q, 129},
      {127 * q, 1},
      {200, 1},
      {-127 * q, 255},
      {-126 * q, 254},
      {-200, 255},
      {0.5L * q, 128},  // ties go to the even number: m = 0
      {1.5L * q, 126},  // m = 2
      {2, 77},          // 2 / q = 51.2
      {std::numeric_limits<Extended>::quiet_NaN(), 128},
  };
  for (const auto& c : cases) EXPECT_EQ(c.sent, EncodeSent(c.x)) << "x = " << double(c.x);
}

TEST(ByteCodeTest, ValueOfACharacterReceived) {
  const struct {
    int d;
    std::optional<Extended> y;
  } cases[] = {{128, q},      {255, 128 * q}, {0, -128 * q},      {126, -2 * q},
               {1, -127 * q}, {200, 73 * q},  {127, std::nullopt}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.y, DecodeReceived(static_cast<std::uint8_t>(c.d))) << "d = " << c.d;
  }
  EXPECT_EQ(5, *DecodeReceived(255));
  EXPECT_EQ(-5, *DecodeReceived(0));
}

// The code is the equipment's: a device that echoes what it gets hands back about -x.
TEST(ByteCodeTest, AnEchoReturnsAboutTheNegatedValue) {
  for (Extended x = -4.9L; x <= 4.9L; x += 0.1L) {
    const auto echoed = DecodeReceived(EncodeSent(x));
    if (!echoed) continue;  // 127: the block holds its output
    EXPECT_NEAR(double(-x), double(*echoed), double(1.5L * q)) << "x = " << double(x);
  }
}

// The equipment answers with the character whose value, as the block reads it, is nearest.
TEST(ByteCodeTest, ReplyIsTheNearestValueTheBlockCanRead) {
  for (Extended y = -6; y <= 6; y += q / 8) {
    const std::uint8_t reply = EncodeReply(y);
    ASSERT_NE(0, reply) << "NUL may be dropped by the port";
    const auto read = DecodeReceived(reply);
    ASSERT_TRUE(read) << "y = " << double(y);
    Extended best = std::numeric_limits<Extended>::max();
    for (int d = 1; d <= 255; ++d)
      if (const auto value = DecodeReceived(static_cast<std::uint8_t>(d)))
        best = std::min(best, std::fabs(*value - y));
    EXPECT_NEAR(double(best), double(std::fabs(*read - y)), 1e-12) << "y = " << double(y);
  }
  // The character sent for u is read back as u by the equipment.
  for (int m = -127; m <= 127; ++m) EXPECT_EQ(m * q, DecodeSent(EncodeSent(m * q)));
}

}  // namespace
}  // namespace veltan
