// The scripted host's serial port over a real terminal device (a pseudo-terminal).
#include <gtest/gtest.h>
#include <termios.h>

#include "platform/posix/PosixSerialPort.h"
#include "serial/PseudoTerminal.h"

namespace veltan {
namespace {

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && cfgetispeed(&a) == cfgetispeed(&b) &&
         cfgetospeed(&a) == cfgetospeed(&b) && a.c_cc[VMIN] == b.c_cc[VMIN] &&
         a.c_cc[VTIME] == b.c_cc[VTIME];
}

// The port makes its device raw, without echo, at its own speed; closing it gives the terminal
// back as it was, so a port mapped to a terminal does not leave that terminal unusable.
TEST(PosixSerialPortTest, ClosingRestoresTheTerminalSettingsTheDeviceHadBefore) {
  testing::PseudoTerminal line;
  ASSERT_TRUE(line.Ready());
  const int watcher = ::open(line.Path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(watcher, 0);
  termios before{};
  ASSERT_EQ(0, ::tcgetattr(watcher, &before));
  ASSERT_TRUE(before.c_lflag & ICANON) << "a fresh terminal is in line mode";
  for (const bool failOnTheWay : {false, true}) {
    SCOPED_TRACE(failOnTheWay ? "closed after a refused setting" : "closed");
    PosixSerialPort port;
    ASSERT_FALSE(port.Open(line.Path(), SerialSettings{}, SerialTimeouts{}));
    termios during{};
    ASSERT_EQ(0, ::tcgetattr(watcher, &during));
    EXPECT_FALSE(during.c_lflag & (ICANON | ECHO));
    if (failOnTheWay) {
      SerialSettings odd;
      odd.baudRate = 12345;
      EXPECT_TRUE(port.Configure(odd));
    }
    port.Close();
    termios after{};
    ASSERT_EQ(0, ::tcgetattr(watcher, &after));
    EXPECT_TRUE(SameSettings(before, after));
  }
  // A device that refuses the settings at the open is given back as it was too.
  {
    PosixSerialPort port;
    SerialSettings odd;
    odd.baudRate = 12345;
    EXPECT_TRUE(port.Open(line.Path(), odd, SerialTimeouts{}));
    EXPECT_FALSE(port.IsOpen());
    termios after{};
    ASSERT_EQ(0, ::tcgetattr(watcher, &after));
    EXPECT_TRUE(SameSettings(before, after));
  }
  ::close(watcher);
}

}  // namespace
}  // namespace veltan
