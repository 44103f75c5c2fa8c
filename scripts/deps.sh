#!/usr/bin/env bash
# Installs the Debian packages that the program, its tests, benchmarks and install checks need;
# quick when all are present.
set -euo pipefail

packages=(cmake g++ make pkg-config libsdl2-dev nlohmann-json3-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth xdotool x11-apps libx11-dev libxtst-dev libgl1-mesa-dri clang-14
          libclang-rt-14-dev desktop-file-utils appstream man-db)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installiere Pakete: ${missing[*]}" >&2
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
