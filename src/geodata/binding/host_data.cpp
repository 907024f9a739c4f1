/*
 * Turns the host's callbacks into answers that the binding code can test. Each fetch goes through
 * ask, which settles whether there is a value, no value, no row or an error. bind_FetchPoint
 * builds on the two fetches: it reads the key first, then the position from coordinates or a
 * lookup table, and hands on the first answer that is not a value.
 */
#include "geodata/binding/host_data.h"

#include <array>

#include "display/map/map_instance.h"
#include "frame/text/strings.h"
#include "geodata/lookup/lookup_table.h"
#include "geodata/matching/search_format.h"
#include "messages/geodata.h"

namespace zeph {
namespace {

// `out` are the callback's arguments for the value.
template <class Callback, class... Out>
HostAnswer ask(Callback callback, const HostRow& row, BoundColumnId column, Out... out) {
  ZephBool skip = 0;
  ZephBool end = 0;
  ErrorStore& store = err_CurrentStore();
  // A map without this callback fails just like a callback that returns 0.
  const bool answered = callback && callback(row.index, row.key, row.refineKey, column, out..., &skip, &end) != 0;
  err_SelectStore(&store);  // The host may have called exports that chose another.
  if (!answered) {
    err_Push(Severity::Error, msg::HostFetchFailed);
    return HostAnswer::Failed;
  }
  // End outranks skip when the host sets both.
  if (end) return HostAnswer::End;
  return skip ? HostAnswer::Skip : HostAnswer::Value;
}

HostValue<PointD> fetchCoordinates(const MapInstance& map, const HostRow& row, const PointSource& source) {
  const HostValue<double> x = api_FetchSourceNumber(map, row, source.x);
  // Without an x the host is not asked for y.
  if (!x) return {x.answer};
  const HostValue<double> y = api_FetchSourceNumber(map, row, source.y);
  return {y.answer, {x.value, y.value}};
}

HostValue<PointD> lookUp(const MapInstance& map, const HostRow& row, const PointSource& source, std::string name,
                         const CoordSys& system) {
  // A separate name is brought into the search format first; otherwise the caller's key is
  // searched for unchanged.
  if (source.name) {
    const HostValue<std::string> text = api_FetchSourceText(map, row, *source.name);
    if (!text) return {text.answer};
    name = geo_PrintKey(source.lookup->searchFormat, text.value);
  }
  const std::optional<PointD> position = lookup_Find(*source.lookup, name, system);
  // A name that is not found only skips the row, so one unknown place does not stop the whole
  // binding.
  return {position ? HostAnswer::Value : HostAnswer::Skip, position.value_or(PointD{})};
}

}  // namespace

HostValue<std::string> api_FetchSourceText(const MapInstance& map, const HostRow& row, BoundColumnId column) {
  // The host is told of 255 bytes, but at most 254 are read back. The buffer starts zeroed, so a
  // callback that writes nothing gives no stray bytes.
  std::array<char, kMaxHostText + 1> buffer{};
  const HostAnswer answer = ask(map.fetchText, row, column, buffer.data(), std::int32_t{buffer.size()});
  if (answer != HostAnswer::Value) return {answer};
  return {answer, std::string(str_FieldText(std::span(buffer).first(kMaxHostText)))};
}

HostValue<double> api_FetchSourceNumber(const MapInstance& map, const HostRow& row, BoundColumnId column) {
  double number = 0;
  const HostAnswer answer = ask(map.fetchNumber, row, column, &number);
  return {answer, number};
}

HostValue<HostPoint> bind_FetchPoint(const MapInstance& map, std::int32_t row, const PointSource& source,
                                     const CoordSys& system) {
  const HostValue<std::string> key = api_FetchSourceText(map, {row}, source.key);
  if (!key) return {key.answer};
  const HostValue<PointD> position =
      source.lookup ? lookUp(map, {row}, source, key.value, system) : fetchCoordinates(map, {row}, source);
  return {position.answer, {key.value, position.value}};
}

}  // namespace zeph
