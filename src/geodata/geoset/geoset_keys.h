// A geoset as a key tree.
#pragma once

#include "geodata/geoset/geoset.h"
#include "tables/metadata/key_tree.h"

namespace zeph {

// Fails, part-way, for a projection that is not valid.
[[nodiscard]] bool geoset_ReadKeys(Geoset& geoset, const KeyTree& tree);

// Replaces the tree's two branches of a geoset. Fails, part-way, for a text with a line end.
[[nodiscard]] bool geoset_WriteKeys(const Geoset& geoset, KeyTree& tree);

}  // namespace zeph
