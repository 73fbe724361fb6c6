/*
 * Resolves port names such as COM3 to serial device paths and lists the serial devices present.
 * PortMap keys its devices by trimmed, upper-cased names, loaded here from the [Ports] section of
 * an ini file. DeviceOf falls back to /dev/ttyS(n-1) for COMn and to a /dev/ path for any other
 * name. SerialDevicesPresent scans sysfs for USB serial devices and for UARTs with hardware behind
 * them.
 */
#include "serial/PortNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "scheme/IniFile.h"

namespace veltan {

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// The kernel registers a number of 16550-style ports whether or not there is hardware behind
// them; those without have the UART type 0 (unknown).
bool HardwareBehind(const std::filesystem::path& sysEntry) {
  std::error_code error;
  if (!std::filesystem::exists(sysEntry / "device", error)) return false;
  const std::string type = [&] {
    std::FILE* file = std::fopen((sysEntry / "type").c_str(), "r");
    if (!file) return std::string("1");
    char buffer[16] = {};
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    return Trim(std::string(buffer, n));
  }();
  return type != "0";
}

}  // namespace

void PortMap::Map(const std::string& name, const std::string& device) {
  // Mapping the same name again replaces its device, whatever its case or blanks.
  devices_[Upper(Trim(name))] = Trim(device);
}

std::string PortMap::DeviceOf(const std::string& name) const {
  const std::string key = Upper(Trim(name));
  if (const auto found = devices_.find(key); found != devices_.end()) return found->second;
  // An unmapped COM name counts from ttyS0: "com3" gives /dev/ttyS2.
  if (const auto n = ComNumber(key)) return "/dev/ttyS" + std::to_string(*n - 1);
  const std::string given = Trim(name);
  // Any other name is taken as an absolute path, or as a name under /dev ("ttyUSB0" gives
  // /dev/ttyUSB0).
  if (StartsWith(given, "/")) return given;
  return "/dev/" + given;
}

std::vector<std::string> PortMap::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, device] : devices_) names.push_back(name);
  // COM2 before COM10.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto na = ComNumber(a), nb = ComNumber(b);
    if (na && nb) return *na < *nb;
    return na.has_value() && !nb.has_value();
  });
  return names;
}

PortMap PortMap::FromSettingsFile(const std::string& iniPath) {
  PortMap map;
  const IniFile ini = IniFile::Load(iniPath);
  // Tries COM1 to COM255; missing or blank entries are not mapped.
  for (int n = 1; n <= 255; ++n)
    if (const auto device = ini.Get("Ports", ComName(n)); device && !Trim(*device).empty())
      map.Map(ComName(n), *device);
  return map;
}

std::optional<int> ComNumber(const std::string& name) {
  const std::string text = Upper(Trim(name));
  // The length limits allow one to three digits after "COM", so COM999 is the largest.
  if (text.size() < 4 || text.size() > 6 || !StartsWith(text, "COM")) return std::nullopt;
  int n = 0;
  for (size_t i = 3; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    n = n * 10 + (text[i] - '0');
  }
  // COM0 and any leading zero, such as "COM01", are refused; "com12" gives 12.
  if (n < 1 || text[3] == '0') return std::nullopt;
  return n;
}

std::string ComName(int n) { return "COM" + std::to_string(n); }

std::optional<std::pair<std::string, std::string>> ParsePortAssignment(const std::string& text) {
  // The text is split at the first "=": "COM3 = /dev/ttyUSB0" gives ("COM3", "/dev/ttyUSB0").
  const size_t equals = text.find('=');
  if (equals == std::string::npos) return std::nullopt;
  const std::string name = Trim(text.substr(0, equals));
  const std::string device = Trim(text.substr(equals + 1));
  if (!ComNumber(name) || device.empty()) return std::nullopt;
  return std::make_pair(Upper(name), device);
}

std::vector<std::string> SerialDevicesPresent() {
  std::vector<std::string> devices;
  std::error_code error;
  const std::filesystem::path sys = "/sys/class/tty";
  // An error stops the scan, so a missing sysfs directory gives an empty list.
  for (std::filesystem::directory_iterator it(sys, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    const bool usb = StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM");
    const bool uart = StartsWith(name, "ttyS");
    if (!usb && !uart) continue;
    if (uart && !HardwareBehind(it->path())) continue;
    // A device is listed only when its /dev node exists.
    if (std::filesystem::exists("/dev/" + name)) devices.push_back("/dev/" + name);
  }
  std::sort(devices.begin(), devices.end(), [](const std::string& a, const std::string& b) {
    // Shorter names sort first, so ttyS2 comes before ttyS10; names of equal length sort
    // alphabetically.
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  });
  return devices;
}

}  // namespace veltan
