// Choosing the style of a layer's objects and drawing them as its kind asks.
#pragma once

#include <vector>

#include "display/map/map_instance.h"
#include "geometry/map_object.h"

namespace zeph {

// Holds for one drawing of one layer. The table of a layer with themes must be locked meanwhile.
class LayerPainter {
 public:
  enum class Choice : std::uint8_t { Draw, Skip, Failed };

  explicit LayerPainter(Layer& layer);

  // Whether anything is to be drawn: the layer is visible at the current zoom, or a value theme on it is.
  [[nodiscard]] bool isShown() const { return visible_ || styledOnly_; }

  // Sets style() for an object, whose `user` word is its row. Fails when a theme cannot go to that row.
  [[nodiscard]] Choice chooseStyle(const MapObject& object);
  [[nodiscard]] StyleBlock& style() { return style_; }

  // Whether the object is a line of the chosen style whose layers are to be interleaved with those of other lines.
  [[nodiscard]] bool canDefer(const MapObject& object) const;

  // Draws an object in style(). Fails as chooseStyle does.
  [[nodiscard]] bool draw(const MapObject& object);

 private:
  void findValueThemes();
  Choice applyThemes(const MapObject& object);
  bool drawDots(const MapObject& object);

  Layer& layer_;
  DrawKind kind_;
  bool visible_;
  bool styledOnly_ = false;     // only the objects that a theme has a value for are drawn
  std::vector<Layer*> themes_;  // the visible value themes that style the objects, from the lowest
  StyleBlock style_;
};

}  // namespace zeph
