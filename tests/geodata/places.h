// Tables of places for the tests of matching and binding.
#pragma once

#include <gtest/gtest.h>

#include "frame/text/strings.h"
#include "geometry/convert.h"
#include "platform/byte_io.h"
#include "support/coord_systems.h"
#include "support/host_data.h"
#include "support/objects.h"
#include "support/tables.h"
#include "support/temp_folder.h"
#include "tables/host/host_tables.h"
#include "tables/registry/registry.h"
#include "zeph/zeph.h"

namespace zeph::test {

// The regions are squares of ten degrees side by side, stored in another projection than the towns. Newport is in the
// first two.
class Places : public testing::Test {
 protected:
  ~Places() override {
    CVDestroyMap(map);
    // Gives back every use that a test left on a table before closing, so that nothing stays open
    // for the next test. The files are closed by the time the folder member is destroyed, since
    // members go after this body.
    for (const auto& table : tab_OpenTables()) {
      while (api_TableUseRelease(table->name)) continue;
    }
    tab_CloseAll();
  }

  // Takes whole degrees and stores microdegrees, so longitude 5 becomes 5,000,000.
  static MapObject town(int lon, int lat) { return obj_NewPoint({lon * 1'000'000, lat * 1'000'000}); }

  std::string writeRegions() const {
    const CoordSys mercator = earthSystem(ZEPH_PROJ_MERCATOR, {0});
    const auto square = [&](int west) {
      const int x = west * 1'000'000;
      const int side = 10'000'000;
      MapObject object = region({{{x, 0}, {x + side, 0}, {x + side, side}, {x, side}, {x, 0}}});
      // The square is laid out in microdegrees and must be converted before it is written, because
      // the table is declared as Mercator. A test of a town against a region therefore has to
      // convert between the two systems.
      xform_ConvertObject(object, xform_BuildConverter(microdegrees(), mercator));
      return object;
    };
    // Both columns are indexed, so West and WE each lead to row 1.
    return indexColumns(
        writeTable(folder / "regions", {{"name", ValueKind::Text, 10}, {"code", ValueKind::Text, 2}},
                   {{{"West", "WE"}, square(0)}, {{"Middle", "MI"}, square(10)}, {{"East", "EA"}, square(20)}},
                   mercator),
        {0, 1});
  }

  // The key is the second column, behind a number. Rows 1 and 3 are the two Newports, at
  // longitudes 5 and 15, and Wick at 25 lies in the third region.
  std::string writeTowns() const {
    return indexColumns(writeTable(folder / "towns", {{"people", ValueKind::Integer}, {"name", ValueKind::Text, 10}},
                                   {{{100, "Newport"}, town(5, 5)},
                                    {{200, "Ayr"}, town(6, 2)},
                                    {{300, "Newport"}, town(15, 5)},
                                    {{400, "Wick"}, town(25, 5)}}),
                        {1});
  }

  // With the town's name as a key that the regions refine.
  OwnedGeoTable openRefinedTowns() const {
    OwnedGeoTable towns = openGeoTable(writeTowns());
    changeInfo(towns.get(), [&](ZephGeoTableInfo& info) {
      // Turns the plain key that was found on opening into a refined one, and leaves the plain
      // keys with what the refined ones held before.
      std::swap(info.keys, info.refinedKeys);
      // Stores just the path, so writeRegions may run later, but it must have run before a search
      // needs the regions.
      str_CopyN(info.refiningFile, folder / "regions.tab");
    });
    return towns;
  }

  // Compressed points: number 1 is at (10, 20) and number 2 at (12, 21).
  std::string writeCodes(const std::string& searchFormat) const {
    Bytes bytes;
    ByteWriter out = ByteWriter::appendingTo(bytes);
    out.text("CPF\x1A\x64", 12);
    out.u32(64);
    for (const double number : {10.0, 20.0, 1.0, 1.0}) out.f64(number);
    for (const std::uint32_t number : {1, 0, 2, 0}) out.u32(number);
    out.bytes(Bytes{0, 0, 0xFF, 0xFF, 2, 1});
    folder.write("codes.cpf", asText(bytes));
    return folder.write("codes.tab",
                        "!table\nbegin_metadata\n\"\\IsCompressedPoints\" = \"true\"\n"
                        "\"\\FIELDS\\COL1\\SEARCHFORMAT\" = \"" +
                            searchFormat + "\"\nend_metadata\n");
  }

  const TempFolder folder;
  ZephMap map = CVCreateMap(400, 300);
};

}  // namespace zeph::test
