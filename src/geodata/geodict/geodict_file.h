// The file of a geodictionary. See docs/formats/geodictionary.md.
#pragma once

#include <string_view>

#include "geodata/geodict/geodict.h"

namespace zeph {

// Appends all of the file's geotables or none. Damage behind the header pushes no message.
[[nodiscard]] bool geodict_Load(GeoDict& geodict, std::string_view path);

// A failure leaves the old file as it was.
[[nodiscard]] bool geodict_Save(const GeoDict& geodict, std::string_view path);

}  // namespace zeph
