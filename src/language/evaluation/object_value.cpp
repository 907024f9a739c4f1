/*
 * Wraps a map object and its coordinate system index in a shared record, so that a Value can carry
 * both and lend them out again.
 */
#include "language/evaluation/object_value.h"

#include <memory>
#include <utility>

#include "frame/values/convert.h"

namespace zeph {
namespace {

struct ObjectRecord final : ValueRecord, PlacedObject {
  explicit ObjectRecord(PlacedObject placed) : PlacedObject(std::move(placed)) {}

  std::string toText() const override { return std::string(val_ObjectKindName(static_cast<int>(object.kind()))); }
};

}  // namespace

Value val_FromObject(MapObject object, std::uint8_t coordSys) {
  return Value::ofRecord(ValueKind::Object, std::make_shared<ObjectRecord>(PlacedObject{std::move(object), coordSys}));
}

// The cast gives null both for no record and for one of another type.
const PlacedObject* val_GetObject(const Value& value) { return dynamic_cast<const ObjectRecord*>(value.record()); }

}  // namespace zeph
