// A layer's settings as the host reads and writes them, in the parts of a record that a mask selects.
#pragma once

#include <cstdint>

#include "zeph/layer_info.h"

namespace zeph {

struct Layer;

using LayerInfoEx = ZephLayerInfo;

// Fails, with all else filled in, when the bounds are asked of a layer without a table.
[[nodiscard]] bool api_GetLayerInfo(const Layer& layer, std::uint32_t mask, std::uint8_t extraMask, LayerInfoEx& info);

// Marks in the view what has to be drawn again. The layer's themes follow its zoom settings.
void api_SetLayerInfo(Layer& layer, std::uint32_t mask, std::uint8_t extraMask, const LayerInfoEx& info);

}  // namespace zeph
