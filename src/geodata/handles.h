// The handles by which a host knows geosets, geodictionaries, geotables, matchers and lookup tables.
#pragma once

#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "frame/errors.h"
#include "messages/runtime.h"
#include "zeph/binding.h"
#include "zeph/find.h"
#include "zeph/geosets.h"

namespace zeph {

// A handle is its object's address, and works for as long as the object lives, whoever owns it.
template <class Handle, class Object>
class HandleTable {
 public:
  explicit HandleTable(std::string_view noun) : noun_(noun) {}

  // Makes the host an owner until it frees the handle. Null for null.
  Handle give(const std::shared_ptr<Object>& object) {
    if (object) entries_[handleOf(object)] = {object, object};
    return handleOf(object);
  }

  // Lets the host use an object that it does not own, or no longer does.
  Handle lend(const std::shared_ptr<Object>& object) {
    std::erase_if(entries_, [](const auto& entry) { return entry.second.object.expired(); });
    if (object) entries_[handleOf(object)] = {object, nullptr};
    return handleOf(object);
  }

  // Null for a null handle and, with an error, for a stale or foreign one.
  std::shared_ptr<Object> find(Handle handle) const {
    if (!handle) return nullptr;
    const auto entry = entries_.find(handle);
    std::shared_ptr<Object> object = entry == entries_.end() ? nullptr : entry->second.object.lock();
    if (!object) return fail(msg::InvalidHandle, noun_);
    return object;
  }

  // Does nothing unless the host owns the object.
  void free(Handle handle) {
    const auto entry = entries_.find(handle);
    if (entry != entries_.end() && entry->second.owner) entries_.erase(entry);
  }

  void clear() { entries_.clear(); }

 private:
  struct Entry {
    std::weak_ptr<Object> object;
    std::shared_ptr<Object> owner;
  };

  static Handle handleOf(const std::shared_ptr<Object>& object) { return reinterpret_cast<Handle>(object.get()); }

  std::string_view noun_;
  std::map<Handle, Entry> entries_;
};

struct DrillEditContext;
struct GeoDict;
struct GeoMatcher;
struct GeoTable;
struct Geoset;
struct LookupTable;

struct GeodataHandles {
  HandleTable<ZephGeoset, Geoset> geosets{"geoset"};
  HandleTable<ZephGeoDict, GeoDict> geodicts{"geodictionary"};
  HandleTable<ZephGeoTable, GeoTable> geotables{"geotable"};
  HandleTable<ZephGeoMatcher, GeoMatcher> matchers{"matcher"};
  HandleTable<ZephLookup, LookupTable> lookups{"lookup table"};
  HandleTable<ZephDrillContext, DrillEditContext> drillContexts{"drilldown context"};
};

GeodataHandles& geo_Handles();

// Closes the matchers, lookup tables and drilldown contexts that the host has left open.
void geo_CloseAll();

}  // namespace zeph
