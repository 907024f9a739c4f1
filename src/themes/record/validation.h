// Checking the fields of a theme record that a mask of ZEPH_CHECK_ bits names.
#pragma once

#include <cstdint>

#include "zeph/themes.h"

namespace zeph {

// The library works on an aligned copy, since the host's record is packed.
struct alignas(double) ThemeRecord : ZephThemeRecord {};

inline constexpr std::uint32_t kAllChecks = UINT32_MAX;

[[nodiscard]] bool api_IsValidRangeTheme(const ThemeRecord& record, std::uint32_t mask);
[[nodiscard]] bool api_IsValidBarTheme(const ThemeRecord& record, std::uint32_t mask);
[[nodiscard]] bool api_IsValidPieTheme(const ThemeRecord& record, std::uint32_t mask);
[[nodiscard]] bool api_IsValidSymbolTheme(const ThemeRecord& record, std::uint32_t mask);
[[nodiscard]] bool api_IsValidDotTheme(const ThemeRecord& record, std::uint32_t mask);

[[nodiscard]] bool api_IsChartSizeUnit(int unit);

// By the record's type: all that a theme is made from, or only what computing one reads. Both fail with BadThemeRecord.
[[nodiscard]] bool api_CheckRecordToApply(const ThemeRecord& record);
[[nodiscard]] bool api_CheckRecordToCompute(const ThemeRecord& record);

}  // namespace zeph
