// The table in memory that a layer of charts or graduated symbols draws. It has one object for each row of the base
// layer with a value other than 0, under that row's id and at the reference point of its object. Where sizes vary the
// larger objects come first, so that the smaller stay visible.
#pragma once

#include "themes/theme.h"

namespace zeph {

// A new table, with charts of the theme's sizes in the map's current view. The caller closes it or gives it to a layer.
[[nodiscard]] TableRef thm_BuildChartTable(const MapInstance& map, Theme& theme);

// Brings the object of one row up to date, on a theme layer that has such a table.
[[nodiscard]] bool thm_UpdateChartRow(Layer& layer, RowId row);

}  // namespace zeph
