/*
 * Gathers stations along a centre line as device points: begin() places the first, endStretch()
 * one per stretch, and a turn inside a stretch adds one if there is room. passVertex() holds the
 * turn back until proceed() brings the new heading. proceed() must come before endStretch(), or
 * the corner would land behind the end of the stretch. The stretches given to begin(), plus one,
 * must fit into 512 stations for a line or 256 for a band.
 */
#include "display/styles/lines/offset_figure.h"

#include <cmath>
#include <numbers>

namespace zeph {
namespace {

// Halfway through the smaller turn from one to the other.
Heading meanHeading(const Heading& before, const Heading& after) {
  const double from = std::atan2(before.sin, before.cos);
  const double to = std::atan2(after.sin, after.cos);
  // From 170 to -170 degrees the plain mean is 0. The gap of 340 exceeds 180, so half a turn is
  // added, which gives 180.
  const double mean = (from + to) / 2 + (std::abs(to - from) > std::numbers::pi ? std::numbers::pi : 0);
  return {std::cos(mean), std::sin(mean), after.aspect};
}

}  // namespace

void OffsetFigure::begin(Kind kind, int stretches, PointD centre, const Heading& heading, SideOffsets offsets) {
  kind_ = kind;
  stretchesLeft_ = stretches;
  stations_ = 0;
  start_ = offsets;
  vertex_.reset();
  addStation(centre, heading, offsets);
}

void OffsetFigure::passVertex(PointD centre, const Heading& heading, SideOffsets offsets) {
  vertex_ = Vertex{centre, heading, offsets};
}

void OffsetFigure::proceed(const Heading& heading) {
  // The ends of the stretches still to come always have room; corners take what is left.
  if (vertex_ && (stations_ + stretchesLeft_ + 1) * pointsPerStation() <= kCapacity) {
    // A band with 253 stations and 2 stretches left still gets its corner, as (253 + 2 + 1) * 2 =
    // 512. With 254 stations the corner is dropped.
    addStation(vertex_->centre, meanHeading(vertex_->heading, heading), vertex_->offsets);
  }
  vertex_.reset();
}

void OffsetFigure::endStretch(PointD centre, const Heading& heading, SideOffsets offsets) {
  addStation(centre, heading, offsets);
  start_ = offsets;
  --stretchesLeft_;
}

std::span<const Point16> OffsetFigure::close() {
  stretchesLeft_ = 0;
  // With 3 stations the outer side fills 0 to 2 and the inner side 509 to 511, last station first.
  // The copy brings the inner side to 3 to 5. At 256 stations the two sides already meet.
  if (kind_ == Kind::Band && 2 * stations_ < kCapacity) {
    std::copy(points_.end() - stations_, points_.end(), points_.begin() + stations_);
  }
  return std::span(points_).first(stations_ * pointsPerStation());
}

void OffsetFigure::addStation(PointD centre, const Heading& heading, SideOffsets offsets) {
  points_[stations_++] = roundToDevice(heading.step(centre, 0, offsets.outer));
  if (kind_ == Kind::Band) points_[kCapacity - stations_] = roundToDevice(heading.step(centre, 0, offsets.inner));
}

}  // namespace zeph
