// Two regions from pairs of bytes. The first byte sets the scale; 0xFF starts a new ring and 0xFE the second region.
#include "geometry/overlay/overlay.h"

#include "geometry/overlay/buffer.h"
#include "support/fuzz.h"
#include "support/objects.h"
#include "support/planar.h"

void zeph::fuzz(ByteSpan input) {
  constexpr std::size_t kMostBytes = 200;
  ByteReader in(input.first(std::min(input.size(), kMostBytes)));
  // A coordinate is at most 128 steps from zero, so even the largest scale gives 998,400,000,
  // which fits in 32 bits.
  const std::int32_t scale = std::array{1, 3, 1000, 7'800'000}[in.u8() % 4];

  // Each region starts with one empty ring, so `back()` is valid even when a point comes before
  // any 0xFF.
  std::vector<test::Path> rings[2] = {{{}}, {{}}};
  for (int which = 0; in.remaining() > 0;) {
    const std::uint8_t x = in.u8();
    if (x == 0xFF) {
      rings[which].emplace_back();
    } else if (x == 0xFE) {
      // Nothing sets this back to 0, so all later rings and points belong to the second region.
      which = 1;
    } else {
      // Only the first byte of a pair is tested for the markers; the second may have any value. At
      // scale 3 the bytes 130 and 120 give the point (6, -24).
      rings[which].back().push_back({(x - 128) * scale, (in.u8() - 128) * scale});
    }
  }
  const MapObject a = test::untidied(ObjType::Region, rings[0]);
  const MapObject b = test::untidied(ObjType::Region, rings[1]);

  const auto both = ovl_Union(a, b), common = ovl_Intersect(a, b), onlyA = ovl_Erase(a, b), onlyB = ovl_Erase(b, a);
  fuzzRequire(both && common && onlyA && onlyB, "an overlay of regions succeeds");
  // The common part and the two remainders do not overlap and together make up the union, so their
  // areas must add up to its area, within a tolerance that grows with the scale.
  const double parts = test::planarArea(*common) + test::planarArea(*onlyA) + test::planarArea(*onlyB);
  fuzzRequire(std::abs(test::planarArea(*both) - parts) <= 1e-3 * scale, "the parts add up to the union");

  const MapObject line = test::untidied(ObjType::Polyline, rings[0]);
  fuzzRequire(ovl_Erase(line, b) && ovl_Union(line, test::untidied(ObjType::Polyline, rings[1])) &&
                  ovl_LinearWithArea(line, b, LinearOverlay::AllCommon),
              "an overlay of lines succeeds");
  fuzzRequire(buf_BufferObject(b, 7 * scale, 5 * scale, 8, BufferWay::Outward).has_value(), "a buffer succeeds");
}
