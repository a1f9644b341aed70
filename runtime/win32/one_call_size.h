#pragma once
// ReadFile and WriteFile take a 32-bit size: a larger buffer goes a gibibyte
// a call, which every caller's loop then finishes.

#include <windows.h>

#include <algorithm>
#include <cstddef>

namespace tarvilon::win32 {

inline constexpr std::size_t kMostInOneCall = std::size_t{1} << 30;

inline DWORD OneCallSize(std::size_t size) { return static_cast<DWORD>(std::min(size, kMostInOneCall)); }

}  // namespace tarvilon::win32
