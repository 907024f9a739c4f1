// The bytes in which servers keep a map object in one column. See docs/formats/server-geometry.md.
#pragma once

#include "csys/coord_sys.h"
#include "geometry/map_object.h"
#include "platform/byte_io.h"

namespace zeph {

// A kind that has no record, such as a rounded rectangle, gives the record of no object.
[[nodiscard]] Bytes obj_EncodeServerGeometry(const MapObject& object, const CoordSys& coordSys);

// Refills `object`. Only texts carry their style; the other kinds take it from `styles`.
[[nodiscard]] bool obj_DecodeServerGeometry(ByteSpan record, const StyleBlock& styles, const CoordSys& coordSys,
                                            MapObject& object);

// Makes `object` an empty one of the kind, in the style that the block has for that kind.
void obj_ResetStyled(MapObject& object, ObjType kind, const StyleBlock& styles);

}  // namespace zeph
