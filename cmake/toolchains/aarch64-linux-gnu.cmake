# Cross build for 64-bit ARM Linux with Debian's cross compiler; the tests
# run under qemu's user-mode emulator. There long double is 128 bits wide,
# so the program computes in the software extended type.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries for the target come from Debian's multiarch packages (such as
# zlib1g-dev:arm64) in /usr/lib/aarch64-linux-gnu; the build machine's own
# in /usr/lib/x86_64-linux-gnu stay out of sight.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

find_program(BANDGAP_QEMU_AARCH64 qemu-aarch64)
if(BANDGAP_QEMU_AARCH64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BANDGAP_QEMU_AARCH64} -L
    /usr/aarch64-linux-gnu)
endif()
