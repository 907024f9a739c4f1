// Moving whole objects between coordinate systems.
#pragma once

#include "csys/converter.h"
#include "geometry/map_object.h"

namespace zeph {

// Converts the object in place. It keeps its kind, so a rectangle or an ellipse takes the bounds of its image.
void xform_ConvertObject(MapObject& object, const CSysConverter& converter,
                         Direction direction = Direction::FirstToSecond);

}  // namespace zeph
