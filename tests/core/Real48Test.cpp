/*
 * Tests the six-byte real type against fixed byte patterns, the round-to-nearest-even rule and its
 * range limits. A million random extended-precision bit patterns are checked bit for bit against a
 * plain rounding routine kept here as the reference. The binary reader and writer are also
 * checked: each value takes exactly six bytes, in storage order. A read that runs past the end of
 * the buffer, or past the end of its window, throws a file error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "core/Real48.h"
#include "scheme/BinaryStream.h"

namespace veltan {
namespace {

using Bytes = Real48::Bytes;

struct KnownValue {
  long double value;
  Bytes bytes;
};

// Values and their storage bytes, byte 0 (exponent) first.
const KnownValue kKnown[] = {
    {1.0L, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},  {-1.0L, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
    {0.01L, {0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}}, {0.5L, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {2.0L, {0x82, 0x00, 0x00, 0x00, 0x00, 0x00}},  {-2.5L, {0x82, 0x00, 0x00, 0x00, 0x00, 0xA0}},
    {10.0L, {0x84, 0x00, 0x00, 0x00, 0x00, 0x20}}, {0.0L, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
};

TEST(Real48Test, KnownValuesHaveTheirBytesBothWays) {
  for (const auto& known : kKnown) {
    SCOPED_TRACE(static_cast<double>(known.value));
    EXPECT_EQ(Real48(known.value).ToBytes(), known.bytes);
    // The decoded bytes are compared with the rounded value rather than with the literal, because
    // values such as 0.01 are not exact in six bytes.
    EXPECT_EQ(Real48::FromBytes(known.bytes).ToDouble(), Real48(known.value).ToDouble());
  }
}

// A zero exponent byte means zero whatever the fraction and sign bits say. Such a value reads as
// positive zero and writes back as six zero bytes, so no negative zero survives.
TEST(Real48Test, ZeroExponentIsZeroWhateverTheOtherBytes) {
  for (const Bytes& bytes : {Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, Bytes{0, 1, 2, 3, 4, 0x80},
                             Bytes{0, 0, 0, 0, 0, 0x80}}) {
    const Real48 r = Real48::FromBytes(bytes);
    EXPECT_EQ(r.ToDouble(), 0.0);
    EXPECT_FALSE(std::signbit(r.ToDouble()));
    EXPECT_EQ(r.ToBytes(), Bytes{});
  }
}

TEST(Real48Test, StoredHundredthIsTheSixByteValueNotTheNearestDouble) {
  const Real48 stored(0.01L);
  // Takes the 39 stored fraction bits, sets the leading bit at bit 39 and scales by 2^(-7-39), so
  // the leading bit weighs 2^-7. The result lies in [0.0078125, 0.015625), the binade that holds
  // 0.01.
  const double sixByte = std::ldexp(static_cast<double>(0x23D70A3D71ULL | (1ULL << 39)), -7 - 39);
  EXPECT_EQ(stored.ToDouble(), sixByte);
  EXPECT_NE(stored.ToDouble(), 0.01);
  EXPECT_EQ(Real48::FromBytes({0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}).ToDouble(), sixByte);
}

TEST(Real48Test, RoundsToNearestWithTiesToEven) {
  // The significand keeps 40 bits with a leading one, so 39 fraction bits follow it and one unit
  // at 1.0 is 2^-39.
  const long double ulp = std::ldexp(1.0L, -39);  // spacing of the fraction at 1.0
  struct Case {
    long double in;
    long double expected;
  } cases[] = {
      {1 + ulp / 2, 1},                // tie, even neighbour below
      {1 + 3 * ulp / 2, 1 + 2 * ulp},  // tie, even neighbour above
      {1 + ulp / 2 + ulp / 1024, 1 + ulp},
      {1 + ulp / 2 - ulp / 1024, 1},
      {-(1 + 3 * ulp / 2), -(1 + 2 * ulp)},
      {2 - ulp / 2, 2},  // carries into the exponent
  };
  // In the last case, 2 - ulp/2 lies halfway between the all-ones significand (odd) and 2. The tie
  // goes to the even side, 2, which carries into the exponent.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.in - 1));
    EXPECT_EQ(Real48(c.in).ToExtended(), c.expected);
  }
}

TEST(Real48Test, EveryExponentRoundTripsThroughBytes) {
  // Covers every nonzero biased exponent with one fixed fraction. A 40-bit significand fits in the
  // extended type's 64 bits, so passing through ToExtended must not change the value.
  for (int e = 1; e <= 255; ++e) {
    const Bytes bytes{static_cast<std::uint8_t>(e), 0x5A, 0xA5, 0x3C, 0xC3, 0x4B};
    const Real48 value = Real48::FromBytes(bytes);
    EXPECT_EQ(value.ToBytes(), bytes) << "exponent " << e;
    EXPECT_EQ(Real48(value.ToExtended()).ToDouble(), value.ToDouble()) << "exponent " << e;
  }
}

TEST(Real48Test, RangeLimits) {
  // The largest value is stored; beyond it is the host's arithmetic overflow.
  EXPECT_EQ(Real48(Real48::kMax).ToBytes(), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
  // Doubling kMax raises the exponent past the top biased value of 255, so construction throws
  // instead of saturating.
  EXPECT_THROW(Real48(2.0L * Real48::kMax), ArithmeticOverflow);
  EXPECT_THROW(Real48(-1e39L), ArithmeticOverflow);
  EXPECT_THROW(Real48(std::numeric_limits<long double>::infinity()), ArithmeticOverflow);
  // The smallest is 2^-128; what lies below flushes to zero.
  EXPECT_EQ(Real48(std::ldexp(1.0L, -128)).ToBytes(), (Bytes{0x01, 0, 0, 0, 0, 0}));
  // In the reference routine, 2^-130 gives biased = -130 + 129 = -1, which is not above zero, so
  // it flushes to zero. 2^-128 gives biased = 1, the smallest stored exponent.
  EXPECT_EQ(Real48(std::ldexp(1.0L, -130)).ToDouble(), 0.0);
  EXPECT_EQ(Real48(-1e-60L).ToDouble(), 0.0);
}

// The plain rounding the inline one replaced: dropped bits compared with one half, the carry and
// the range handled by branches. nullopt stands for the overflow.
std::optional<double> ReferenceRound(long double value) {
  // A negative zero also compares equal to zero, so it comes out as positive zero, the same as
  // ZeroExponentIsZeroWhateverTheOtherBytes expects.
  if (value == 0) return 0.0;
  // Infinities and NaNs are reported as overflow, matching the throw for an infinite input in
  // RangeLimits.
  if (!std::isfinite(value)) return std::nullopt;
  std::uint64_t mantissa;
  std::uint16_t signExponent;
  // Reads the x87 extended layout: a 64-bit significand with an explicit leading bit at bit 63,
  // then 16 bits of sign and a biased exponent (bias 16383).
  std::memcpy(&mantissa, &value, 8);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  const bool negative = signExponent & 0x8000;
  int exponent = (signExponent & 0x7FFF) - 16383;
  // Denormal extended values, whose exponent field is zero, are far below 2^-128 and flush to
  // zero.
  if ((signExponent & 0x7FFF) == 0) return 0.0;
  const std::uint64_t dropped = mantissa & 0xFFFFFF;
  std::uint64_t kept = mantissa >> 24;
  // The 24 dropped bits are compared with half a unit (0x800000). An exact half rounds up only
  // when the kept value is odd, which gives ties to even.
  if (dropped > 0x800000 || (dropped == 0x800000 && (kept & 1))) ++kept;
  // Rounding all-ones kept bits up gives 2^40, which sets bit 40. Shifting right once and raising
  // the exponent restores a 40-bit significand; for example, 0xFFFFFFFFFF plus one becomes
  // 0x8000000000 with exponent + 1.
  if (kept >> 40) {
    kept >>= 1;
    ++exponent;
  }
  // The six-byte exponent byte is the unbiased exponent plus 129. A byte of 1..255 is kept, so the
  // unbiased exponent runs from -128 to 126; a double holds that range exactly.
  const int biased = exponent + 129;
  if (biased <= 0) return 0.0;
  if (biased > 255) return std::nullopt;
  // The low 39 bits shifted left by 13 fill the double's 52-bit fraction field, and the double's
  // implicit one stands for the leading bit.
  const std::uint64_t fraction = kept & ((std::uint64_t{1} << 39) - 1);
  const std::uint64_t doubleBits = (std::uint64_t{negative} << 63) |
                                   (static_cast<std::uint64_t>(exponent + 1023) << 52) |
                                   (fraction << 13);
  double result;
  std::memcpy(&result, &doubleBits, sizeof result);
  return result;
}

long double FromBits(std::uint64_t significand, std::uint16_t signExponent) {
  long double value = 0;
  std::memcpy(&value, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&value) + 8, &signExponent, 2);
  return value;
}

// Turns the overflow exception into nullopt, so the random test can compare both routines the same
// way.
std::optional<double> Stored(long double value) {
  try {
    return Real48(value).ToDouble();
  } catch (const ArithmeticOverflow&) {
    return std::nullopt;
  }
}

// Random extended bit patterns, weighted towards where rounding can go wrong: exponents at and
// around both ends of the range, zeros, denormals, infinities and NaNs; dropped bits at, just
// around and far from one half; kept bits all ones (the carry) or random; the leading bit
// sometimes clear.
TEST(Real48Test, RoundingMatchesThePlainAlgorithmBitForBit) {
  // A fixed seed makes any failing pattern reproducible from its printed bits.
  std::mt19937_64 random(20240611);
  // Biased extended exponents that bracket the range: zero and one (zero and denormals), 2^-131 to
  // 2^-128 around the bottom, where a carry can lift a flushed value into range, 1.0 and 0.5,
  // 2^125 to 2^128 around the top, where a carry can overflow, and the largest finite and the
  // infinite or NaN field.
  const int edgeExponents[] = {0,           1,           16383 - 131, 16383 - 130, 16383 - 129,
                               16383 - 128, 16383,       16382,       16383 + 125, 16383 + 126,
                               16383 + 127, 16383 + 128, 32766,       32767};
  const std::uint64_t edgeDropped[] = {0, 1, 0x7FFFFF, 0x800000, 0x800001, 0xFFFFFF};
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t r = random();
    // The low bit of r chooses between an edge exponent and a window of 280 exponents spanning
    // unbiased -140 to 139. One draw in 64 then replaces it with any 15-bit exponent.
    int exponent = r & 1 ? edgeExponents[(r >> 1) % std::size(edgeExponents)]
                         : static_cast<int>(16383 - 140 + (r >> 1) % 280);
    if ((r >> 20) % 64 == 0) exponent = static_cast<int>((r >> 26) & 0x7FFF);
    std::uint64_t significand = random();
    if ((r >> 40) & 1) significand |= 0xFFFFFFFFFFull << 24;  // kept bits all ones
    if ((r >> 41) & 1)
      significand = (significand & ~std::uint64_t{0xFFFFFF}) |
                    edgeDropped[(r >> 42) % std::size(edgeDropped)];
    if ((r >> 50) % 16 != 0) significand |= std::uint64_t{1} << 63;  // else maybe unnormal
    // One draw in 64 gives a zero significand, or, with the all-ones exponent field, a significand
    // of just the leading bit: an infinity.
    if ((r >> 54) % 64 == 0) significand = exponent == 32767 ? std::uint64_t{1} << 63 : 0;
    const auto signExponent = static_cast<std::uint16_t>(exponent | ((r >> 60) & 1) << 15);
    const long double value = FromBits(significand, signExponent);
    const std::optional<double> expected = ReferenceRound(value), got = Stored(value);
    // Whether each side overflowed must agree before the values are compared.
    ASSERT_EQ(expected.has_value(), got.has_value())
        << std::hex << "significand " << significand << " sign/exponent " << signExponent;
    if (!expected) continue;
    std::uint64_t expectedBits, gotBits;
    // Bit patterns are compared rather than values, so a sign difference on zero would also fail.
    std::memcpy(&expectedBits, &*expected, 8);
    std::memcpy(&gotBits, &*got, 8);
    ASSERT_EQ(expectedBits, gotBits)
        << std::hex << "significand " << significand << " sign/exponent " << signExponent;
  }
}

TEST(Real48Test, FileOperationsWriteSixBytesInStorageOrder) {
  BinaryWriter out;
  out.WriteReal48(0.01L);
  out.WriteByte(7);
  out.WriteReal48(-1.0L);
  // Each real takes exactly six bytes with nothing between values, so the byte 7 sits at offset 6
  // and the second real starts at offset 7.
  const std::vector<std::uint8_t> expected{0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23, 7,
                                           0x81, 0,    0,    0,    0,    0x80};
  ASSERT_EQ(out.Bytes(), expected);

  BinaryReader in(out.Bytes());
  EXPECT_EQ(in.ReadReal48().ToDouble(), Real48(0.01L).ToDouble());
  EXPECT_EQ(in.ReadByte(), 7);
  EXPECT_EQ(in.ReadReal48().ToDouble(), -1.0);
  EXPECT_TRUE(in.AtEnd());
}

TEST(Real48Test, ReadingPastTheEndIsAFileErrorNotAGuess) {
  const std::vector<std::uint8_t> five{0x81, 0, 0, 0, 0};
  BinaryReader in(five);
  EXPECT_THROW(in.ReadReal48(), FileReadError);
  // A window ends where it says, even inside a longer buffer.
  const std::vector<std::uint8_t> twelve(12, 0x81);
  BinaryReader window(twelve, 0, 8);
  // The first read takes six of the window's eight bytes, which leaves two. The failed six-byte
  // read consumes nothing, since both remaining bytes are still readable afterwards.
  window.ReadReal48();
  EXPECT_THROW(window.ReadReal48(), FileReadError);
  EXPECT_EQ(window.ReadByte(), 0x81);
  EXPECT_EQ(window.ReadByte(), 0x81);
  EXPECT_THROW(window.ReadByte(), FileReadError);
}

}  // namespace
}  // namespace veltan
