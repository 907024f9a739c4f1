// A geometry record from a server gives a sound object or an error.
#include "frame/errors.h"
#include "server/dialects/geometry_record.h"
#include "support/fuzz.h"

namespace zeph {

void fuzz(ByteSpan input) {
  const CoordSys system = csys_InitDefaultLonLat();
  MapObject object;
  if (!obj_DecodeServerGeometry(input, {}, system, object)) return fuzzRequire(err_GetCount() > 0, "a silent failure");
  fuzzRequire(obj_IsValidCoordBlock(object.coords), "an invalid block");
  fuzzRequire(obj_DecodeServerGeometry(obj_EncodeServerGeometry(object, system), {}, system, object), "no round trip");
}

}  // namespace zeph
