// A legend as the host sees and changes it. These make the map's number formats the current ones.
#pragma once

#include <span>
#include <string>

#include "display/map/map_instance.h"
#include "themes/theme.h"
#include "zeph/legends.h"

namespace zeph {

using LegendInfo = ZephLegendInfo;

// The default legend, whatever the host has drawn before. The theme remembers only `currency`.
void leg_GetInfo(const MapInstance& map, Theme& theme, bool currency, bool compact, LegendInfo& info);

// Both leave the record's texts, fonts and choices in the theme. The map's contexts must be set.
[[nodiscard]] DeviceSize leg_MeasureInfo(MapInstance& map, Theme& theme, const LegendInfo& info);
void leg_DrawAt(MapInstance& map, Theme& theme, const LegendInfo& info, Point32 corner);

// The names of a chart's items in one short caption. When they do not fit, those that do not are dots, unless only
// the last is left out.
[[nodiscard]] std::string leg_JoinCaption(std::span<const std::string> names);

}  // namespace zeph
