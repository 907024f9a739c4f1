#pragma once

#include <memory>
#include <string>

#include "geodata/binding/host_data.h"
#include "geodata/matching/matcher.h"

namespace zeph {

// A data source, and the tables that its keys are matched in.
struct MatchedSource {
  DataSource source;
  std::string defaultRefineKey;  // For a source without a refine column.
  std::shared_ptr<const GeoTable> geotable;
  std::shared_ptr<const GeoTable> refine;  // May be null.
};

// The feature that a host row goes to.
struct Placement {
  RowId row = 0;
  std::string key;
};

// Matches the host's rows one by one, asking the host about those that fit no feature.
class RowMatcher {
 public:
  RowMatcher(const MapInstance& map, const MatchedSource& source);

  explicit operator bool() const { return matcher_ != nullptr; }
  GeoMatcher& matcher() const { return *matcher_; }

  // A row that stays unmatched is skipped. When the host cancels, this fails without a message.
  HostValue<Placement> match(std::int32_t hostRow, MatchMode mode);

 private:
  std::int32_t askHost(std::int32_t hostRow, std::string& key, std::string& refineKey) const;

  const MapInstance& map_;
  const MatchedSource& source_;
  std::shared_ptr<GeoMatcher> matcher_;
  bool asks_;
};

}  // namespace zeph
