# Shared set-up of run.sh and test.sh: Debian packages and the CMake build.

VELTAN_PACKAGES=(cmake ninja-build g++ libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-svg-dev
  qt6-serialport-dev xvfb xauth fonts-dejavu-core socat libmuparser-dev libeigen3-dev
  pybind11-dev python3-dev python3-numpy python3-pandas python3-pytest python3-distributed
  python3-tqdm python3-matplotlib)

veltan_install_packages() {
  local missing=()
  for package in "${VELTAN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

veltan_build() {
  local dir="$1"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}
