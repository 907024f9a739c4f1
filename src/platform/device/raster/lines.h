#pragma once

#include <span>

#include "platform/device/primitives.h"

namespace zeph {

class Painter;

// Draws the line from one pixel to another. One that is a pixel wide leaves out `to`, and covers
// the same pixels between its ends in either direction. A wider one has round ends, and is a dot
// when they coincide; an even width reaches one pixel further left and up than right and down.
void raster_Line(Painter& painter, DevicePoint from, DevicePoint to, int width);

// Draws the lines from each point to the next.
void raster_Polyline(Painter& painter, std::span<const DevicePoint> points, int width);

}  // namespace zeph
