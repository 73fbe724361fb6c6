// Port names and the devices behind them. The rule:
//   - "COMn" (n >= 1, any case) is the device the settings file maps it to in its section
//     "Ports" (for example COM2=/dev/ttyUSB0), or a mapping given on the command line; without
//     one it is /dev/ttyS(n-1), so COM1 is /dev/ttyS0;
//   - a name beginning with "/" is a device path itself (a pseudo-terminal such as /dev/pts/3);
//   - any other name is a device under /dev ("ttyUSB0" is /dev/ttyUSB0).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace veltan {

class PortMap {
 public:
  // Maps a name to a device path; the name is kept upper-case.
  void Map(const std::string& name, const std::string& device);
  std::string DeviceOf(const std::string& name) const;
  // The names mapped, in order.
  std::vector<std::string> Names() const;
  // The section "Ports" of the settings file (none when the file or section is missing).
  static PortMap FromSettingsFile(const std::string& iniPath);

 private:
  std::map<std::string, std::string> devices_;
};

// The port number n of "COMn", if the name has that form.
std::optional<int> ComNumber(const std::string& name);
// "COM" followed by n.
std::string ComName(int n);
// "COMn=DEVICE" (as given on the command line); none when it does not have that form.
std::optional<std::pair<std::string, std::string>> ParsePortAssignment(const std::string& text);
// Serial devices present: /dev/ttyS* that have hardware behind them, /dev/ttyUSB*,
// /dev/ttyACM*, in name order.
std::vector<std::string> SerialDevicesPresent();

}  // namespace veltan
