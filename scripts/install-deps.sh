#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and play.
# Idempotent: packages already present are skipped, and apt-get update runs at most once.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
    libbox2d-dev libbullet-dev
    libvorbis-dev libogg-dev
    libpugixml-dev libcurl4-openssl-dev libsqlite3-dev
    nlohmann-json3-dev libglm-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core xvfb xauth clang-format
    # SDL loads GL at run time: EGL and OpenGL ES 2 (headless drawing on the offscreen video driver), GLX and
    # OpenGL (windows), and Mesa's drivers, whose llvmpipe draws on the CPU when there is no GPU.
    libegl1 libegl-mesa0 libgles2 libgl1 libglx-mesa0 libgl1-mesa-dri
    # Fuzzing (clang's libFuzzer), the kill test's fault injection and store checks.
    clang-14 libclang-rt-14-dev strace sqlite3
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "All build dependencies are installed."
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
