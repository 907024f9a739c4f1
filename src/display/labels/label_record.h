// The label part of the record in which hosts see a layer.
#pragma once

#include "display/map/layer_info.h"

namespace zeph {

// A layer without labels reads as all zeros.
void api_GetLabelInfo(const Layer& layer, std::uint32_t mask, LayerInfoEx& info);

// Changes nothing when the text is to come from a bound column that the map does not have.
[[nodiscard]] bool api_SetLabelInfo(Layer& layer, std::uint32_t mask, const LayerInfoEx& info);

}  // namespace zeph
