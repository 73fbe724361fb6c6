/*
 * Checks how port names become device paths: COMn falls back to /dev/ttyS(n-1), a name without a
 * slash gets /dev/ prefixed, and a path is kept. Entries in the settings file's [Ports] section
 * override the fallback. It also checks how NAME=device text from the command line is parsed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "serial/PortNames.h"
#include "support/TempFolder.h"

namespace veltan {
namespace {

using testing::TempFolderTest;

class PortNamesTest : public TempFolderTest {};

TEST_F(PortNamesTest, NamesStandForDevicesByTheRuleAndTheSettingsFile) {
  // Lower-case names, spaces around '=' and a trailing space are all accepted; the empty COM3
  // entry and the [Path] section add nothing.
  std::ofstream(Path("VELTAN.INI")) << "[Path]\nSchemes=/x\n[Ports]\nCOM2=/dev/ttyUSB0\n"
                                       "com12 = /tmp/veltan-a \nCOM3=\n";
  const PortMap map = PortMap::FromSettingsFile(Path("VELTAN.INI").string());
  const struct {
    const char* name;
    const char* device;
  } cases[] = {
      {"COM1", "/dev/ttyS0"},       {"com4", "/dev/ttyS3"},
      {"COM2", "/dev/ttyUSB0"},     {"Com12", "/tmp/veltan-a"},
      {"COM3", "/dev/ttyS2"},  // an empty entry maps nothing
      {"/dev/pts/7", "/dev/pts/7"}, {"ttyACM0", "/dev/ttyACM0"},
      {"COM0", "/dev/COM0"},  // no port 0: left for the open to refuse
  };
  for (const auto& c : cases) EXPECT_EQ(c.device, map.DeviceOf(c.name)) << c.name;
  // Names come back upper-cased and in file order.
  EXPECT_EQ((std::vector<std::string>{"COM2", "COM12"}), map.Names());
  // A missing settings file yields an empty map rather than an error.
  EXPECT_TRUE(PortMap::FromSettingsFile(Path("missing.ini").string()).Names().empty());
}

TEST_F(PortNamesTest, CommandLineAssignments) {
  const struct {
    const char* text;
    const char* name;  // null: refused
    const char* device;
  } cases[] = {{"COM2=/tmp/a", "COM2", "/tmp/a"},   {"com10=/dev/pts/3", "COM10", "/dev/pts/3"},
               {"COM2", nullptr, nullptr},          {"COM2=", nullptr, nullptr},
               {"LPT1=/dev/lp0", nullptr, nullptr}, {"COM0=/tmp/a", nullptr, nullptr},
               {"=/tmp/a", nullptr, nullptr}};
  // Text is refused when it has no '=', an empty device, a name other than COMn, port 0 or no
  // name; accepted names are upper-cased.
  for (const auto& c : cases) {
    const auto parsed = ParsePortAssignment(c.text);
    ASSERT_EQ(c.name != nullptr, parsed.has_value()) << c.text;
    if (!parsed) continue;
    EXPECT_EQ(c.name, parsed->first);
    EXPECT_EQ(c.device, parsed->second);
  }
}

}  // namespace
}  // namespace veltan
