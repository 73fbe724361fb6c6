#include "platform/Folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace veltan {

namespace {

std::string UserFolder(const char* xdgVariable, const char* fallback) {
  if (const char* xdg = std::getenv(xdgVariable); xdg && *xdg) return std::string(xdg) + "/veltan";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/" + fallback + "/veltan";
}

std::string EnsurePrivate(const std::string& folder) {
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  ::chmod(folder.c_str(), 0700);
  return folder;
}

}  // namespace

std::string PrivateTempFolder() { return EnsurePrivate(UserFolder("XDG_CACHE_HOME", ".cache")); }

std::string ProgramFolderFor(const std::string& executablePath) {
  std::error_code error;
  auto folder = std::filesystem::absolute(executablePath, error).parent_path().string();
  if (!error && ::access(folder.c_str(), W_OK) == 0) return folder;
  return EnsurePrivate(UserFolder("XDG_CONFIG_HOME", ".config"));
}

}  // namespace veltan
