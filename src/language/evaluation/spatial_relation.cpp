/*
 * Decides whether two map objects stand in a spatial relation. The form for values unpacks the
 * objects and brings them into one coordinate system; the form for objects then picks the
 * geometric test.
 */
#include "language/evaluation/spatial_relation.h"

#include "csys/pool.h"
#include "geometry/convert.h"
#include "geometry/relations/containment.h"
#include "geometry/relations/relations.h"
#include "language/evaluation/object_value.h"

namespace zeph {

bool eval_Relates(Opcode relation, const MapObject& a, const MapObject& b) {
  if (a.kind() == ObjType::None || b.kind() == ObjType::None) return false;
  switch (relation) {
    case Opcode::Within: return obj_ObjectInObject(a, b);
    // Containing is being within with the operands swapped: "a contains b" tests b in a.
    case Opcode::Contains: return obj_ObjectInObject(b, a);
    case Opcode::ContainsEntire: return spat_ObjectWithin(b, a);
    case Opcode::EntirelyWithin: return spat_ObjectWithin(a, b);
    default: return spat_ObjectsIntersect(a, b);
  }
}

std::optional<bool> eval_SpatialRelation(Opcode relation, const Value& a, const Value& b) {
  if (a.kind() != ValueKind::Object || b.kind() != ValueKind::Object) return std::nullopt;
  const PlacedObject* first = val_GetObject(a);
  const PlacedObject* second = val_GetObject(b);
  if (!first || !second) return false;
  if (first->coordSys == second->coordSys) return eval_Relates(relation, first->object, second->object);

  const auto from = csys_GetPooled(second->coordSys);
  const auto to = csys_GetPooled(first->coordSys);
  if (!from || !to) return std::nullopt;
  // Converts a copy, since the conversion works in place and the operand must keep its own object.
  MapObject converted = second->object;
  xform_ConvertObject(converted, xform_BuildConverter(*from, *to));
  return eval_Relates(relation, first->object, converted);
}

}  // namespace zeph
