// Every export that takes a pointer or a handle, called with null ones, and with stale and foreign maps, layers and
// contexts: each fails in its own way, and none crashes.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "support/host_map.h"

namespace zeph::test {
namespace {

// What an export gave: nothing for one that returns nothing, 1 for a pointer that is not null.
using Outcome = std::optional<long long>;
// An empty outcome, given by the exports that return void. The sweep has no value to compare for
// them, so they pass as soon as the call comes back. What they check is that the bad handle or
// pointer does not bring the process down.
constexpr Outcome Done = std::nullopt;

// Turns whatever an export returns into one comparable number. The branch is chosen at compile
// time from the return type, so one table can hold exports that return handles, flags, counts,
// codes and measures. A null handle becomes 0 and a valid one 1, a distance of 0.0 becomes 0, and
// a negative code keeps its value.
template <class T>
Outcome outcome(T value) {
  // Has to be decided at compile time: a pointer cannot be converted to an integer with
  // static_cast, and the branches that are not taken are dropped for each type instead of being
  // compiled.
  if constexpr (std::is_pointer_v<T>) {
    // The address itself would differ from run to run, so just its being null or not is kept, as 0
    // or 1.
    return value != nullptr;
  } else if constexpr (std::is_floating_point_v<T>) {
    // NaN is tested before the cast, because converting it to an integer is undefined. It becomes
    // -1, which differs from the usual 0, so an export that answers NaN for a bad handle is listed
    // and not taken for a zero.
    return std::isnan(value) ? -1 : static_cast<long long>(value);
  } else {
    // Widens short integers and flags with their sign, so a code of -1 in 16 bits stays -1 and
    // still equals the constant that the failures table holds.
    return static_cast<long long>(value);
  }
}

// A pointer argument: null, or a zeroed block that stands for any record or buffer.
struct Slot {
  // Borrowed, never freed here: it is null or points to one of the blocks that Args owns, and must
  // not outlive them.
  void* address;
  // The compiler deduces T from the parameter that the slot is passed to. The table can therefore
  // write the same slot expression for a text, a record, a number to fill in or a pointer to a
  // handle, without naming the type. It has to be implicit, since the calls contain no casts.
  template <class T>
  operator T*() const {  // NOLINT(google-explicit-constructor)
    // Any object type may be read through this address, because the blocks are made of max_align_t
    // and so have the strictest ordinary alignment. The bytes are zero, so a record read there has
    // zero numbers and null pointers, and a text is empty.
    return static_cast<T*>(address);
  }
};

// The handles of one sweep, and the blocks behind its pointers.
struct Args {
  // The slot number in a call is the position of the argument, counted from 0, so two pointer
  // arguments of one export never share a block. The highest in the table is 9, in CVBindLayer. An
  // export with a pointer beyond position 11 needs a larger value here, as the index is not
  // checked.
  static constexpr std::size_t kSlots = 12;
  // Every block must be at least as large as the largest record or buffer that an export may read
  // or write through it. Twelve blocks of 64 KiB make 768 KiB.
  static constexpr std::size_t kBlockBytes = 64 * 1024;

  // Null unless a test sets it, like the layer and the context. A default Args is therefore the
  // complete input of the null sweep, and the other tests replace the handles that they want to be
  // wrong.
  ZephMap map = nullptr;
  ZephLayer layer = nullptr;
  // Passed twice by the drawing exports, which take two contexts, so both arguments are bad in the
  // same way.
  ZephContext context = nullptr;
  // Decides for all slots at once whether they give null or a block. It does not touch the
  // handles. The stale and foreign sweeps switch it off, so that a call cannot fail merely over a
  // null pointer before it has looked at its handle.
  bool nullPointers = true;
  // Kept on the heap, since 768 KiB would be a large share of a thread's stack. The dimension
  // divides bytes by the size of the element: with 16 bytes to a max_align_t, each block has 4096
  // of them. make_unique value-initialises the arrays, so they start as zeros.
  std::unique_ptr<std::array<std::array<std::max_align_t, kBlockBytes / sizeof(std::max_align_t)>, kSlots>> blocks =
      std::make_unique<std::array<std::array<std::max_align_t, kBlockBytes / sizeof(std::max_align_t)>, kSlots>>();

  // Looked up anew for each argument, so a change of nullPointers takes effect with the next call.
  // The index goes to the array unchecked and must stay below kSlots.
  Slot slot(std::size_t i) { return {nullPointers ? nullptr : (*blocks)[i].data()}; }
  // For CVSetIncrementalDraw, which takes the address of a context and not the context. A zeroed
  // slot would hold a null handle there; this passes the stale or foreign one by address, so that
  // the export meets the handle under test. The pointer leads into this object and is valid as
  // long as it is.
  const ZephContext* contextRef() const { return nullPointers ? nullptr : &context; }
  // Zeroes the blocks in place. Their addresses stay the same, so a pointer that a slot gave
  // earlier still leads to the same block.
  void clearBlocks() { *blocks = {}; }
};

// Which handles an export takes.
constexpr unsigned None = 0, M = 1, L = 2, C = 4;

// One row of the table below: a single call and what is needed to choose and judge it. A new
// export needs a row here, and also an entry in failures when it signals failure with something
// other than 0 or null.
struct Export {
  // Serves as the key into failures and as the text of the report, so it has to match the spelling
  // used there. A name that is spelled differently would be judged against 0.
  const char* name;
  // A set of the bits M = 1, L = 2 and C = 4, so C|M is 5. The tests choose rows by these bits,
  // and they must name each handle that the call takes from Args. A row that passed a.layer
  // without L would be missing from the sweeps that are about bad layers.
  unsigned takes;
  // A plain function pointer, which a lambda converts to as long as it captures nothing. Handles
  // and blocks come in through Args instead, and so the same row serves for null, stale and
  // foreign input.
  Outcome (*call)(Args&);
};

// clang-format off
const Export exports[] = {
    {"CVAddAnnotation", C|M, [](Args& a) { return outcome(CVAddAnnotation(a.map, a.context, a.context, a.slot(3), a.slot(4))); }},
    {"CVGetAnnotation", C|M, [](Args& a) { return outcome(CVGetAnnotation(a.map, a.context, a.context, 0, a.slot(4), a.slot(5))); }},
    {"CVGetNextAnnotation", C|M, [](Args& a) { return outcome(CVGetNextAnnotation(a.map, a.context, a.context, 0, a.slot(4), a.slot(5))); }},
    {"CVAnnotationAtPoint", C|M, [](Args& a) { return outcome(CVAnnotationAtPoint(a.map, a.context, a.context, 0, 0, a.slot(5))); }},
    {"CVDeleteAnnotation", M, [](Args& a) { return outcome(CVDeleteAnnotation(a.map, 0)); }},
    {"CVGetAnnotationCount", M, [](Args& a) { return outcome(CVGetAnnotationCount(a.map)); }},
    {"CVDrawAnnotations", C|M, [](Args& a) { CVDrawAnnotations(a.map, a.context, a.context, a.slot(3)); return Done; }},
    {"CVOpenLabelTable", M, [](Args& a) { return outcome(CVOpenLabelTable(a.map, a.slot(1), a.slot(2))); }},
    {"CVCloseLabelLayer", M, [](Args& a) { return outcome(CVCloseLabelLayer(a.map, 0)); }},
    {"CVAddLabelObject", C|M, [](Args& a) { return outcome(CVAddLabelObject(a.map, a.context, a.context, a.slot(3))); }},
    {"CVLabelObjectAtPoint", C|M, [](Args& a) { return outcome(CVLabelObjectAtPoint(a.map, a.context, a.context, 0, 0, a.slot(5), a.slot(6))); }},
    {"CVDeleteLabelObject", M, [](Args& a) { return outcome(CVDeleteLabelObject(a.map, 0)); }},
    {"CVDrawLabelLayer", C|M, [](Args& a) { CVDrawLabelLayer(a.map, a.context, a.context, a.slot(3)); return Done; }},
    {"CVSetDataSourceCallbacks", M, [](Args& a) { return outcome(CVSetDataSourceCallbacks(a.map, nullptr, nullptr, nullptr, nullptr)); }},
    {"CVAddDynamicColumn", M, [](Args& a) { return outcome(CVAddDynamicColumn(a.map, 0, 0, 0, a.slot(4), 0, 0)); }},
    {"CVAddCVDataColumn", M, [](Args& a) { return outcome(CVAddCVDataColumn(a.map, 0, nullptr, 0, a.slot(4), 0)); }},
    {"CVNameDataColumn", M, [](Args& a) { return outcome(CVNameDataColumn(a.map, 0, a.slot(2))); }},
    {"CVInvalidateDataColumn", M, [](Args& a) { return outcome(CVInvalidateDataColumn(a.map, 0)); }},
    {"CVDeleteColumn", M, [](Args& a) { CVDeleteColumn(a.map, nullptr, 0, 0); return Done; }},
    {"CVBindLayer", M, [](Args& a) { return outcome(CVBindLayer(a.map, nullptr, nullptr, a.slot(3), 0, 0, a.slot(6), 0, 0, a.slot(9), 0)); }},
    {"CVBindDynamicColumns", M, [](Args& a) { return outcome(CVBindDynamicColumns(a.map, nullptr, nullptr, 0, 0, a.slot(5))); }},
    {"CVGetComputedNumericValue", M, [](Args& a) { return outcome(CVGetComputedNumericValue(a.map, nullptr, 0, 0, a.slot(4), a.slot(5), a.slot(6))); }},
    {"CVGetComputedStringValue", M, [](Args& a) { return outcome(CVGetComputedStringValue(a.map, nullptr, 0, 0, a.slot(4), 0, a.slot(6))); }},
    {"CVGetNumRows", None, [](Args&) { return outcome(CVGetNumRows(nullptr)); }},
    {"CVEnumSourceRows", M, [](Args& a) { return outcome(CVEnumSourceRows(a.map, 0, 0, 0, a.slot(4))); }},
    {"CVOpenLookupTable", None, [](Args& a) { return outcome(CVOpenLookupTable(a.slot(0))); }},
    {"CVCloseLookupTable", None, [](Args&) { CVCloseLookupTable(nullptr); return Done; }},
    {"CVLookupName", None, [](Args& a) { return outcome(CVLookupName(nullptr, a.slot(1), a.slot(2), a.slot(3))); }},
    {"CVBindByLookup", M, [](Args& a) { return outcome(CVBindByLookup(a.map, a.slot(1), a.slot(2), 0, 0)); }},
    {"CVBindByCoordinates", M, [](Args& a) { return outcome(CVBindByCoordinates(a.map, a.slot(1), a.slot(2), 0, 0)); }},
    {"CVBindByKey", M, [](Args& a) { return outcome(CVBindByKey(a.map, a.slot(1), 0, 0, 0, 0)); }},
    {"CVBindByGeoname", M, [](Args& a) { return outcome(CVBindByGeoname(a.map, a.slot(1), a.slot(2), 0, 0, 0)); }},
    {"CVInitDefaultCSYS", None, [](Args& a) { CVInitDefaultCSYS(a.slot(0)); return Done; }},
    {"CVInitCSYSParms", None, [](Args& a) { CVInitCSYSParms(a.slot(0)); return Done; }},
    {"CVInitDatumInfo", None, [](Args& a) { CVInitDatumInfo(a.slot(0)); return Done; }},
    {"CVGetDatumInfo", None, [](Args& a) { CVGetDatumInfo(0, a.slot(1)); return Done; }},
    {"CVInitDefaultDatumInfo", None, [](Args& a) { CVInitDefaultDatumInfo(a.slot(0)); return Done; }},
    {"CVGetEllipsoidInfo", None, [](Args& a) { CVGetEllipsoidInfo(0, a.slot(1)); return Done; }},
    {"CVGetDefaultCSYSBounds", None, [](Args& a) { CVGetDefaultCSYSBounds(0, a.slot(1), a.slot(2)); return Done; }},
    {"CVCalcAffineAlphas", None, [](Args& a) { return outcome(CVCalcAffineAlphas(a.slot(0))); }},
    {"CVGetNumericCSYS", M, [](Args& a) { CVGetNumericCSYS(a.map, a.slot(1)); return Done; }},
    {"CVGetCSysIndex", M, [](Args& a) { return outcome(CVGetCSysIndex(a.map, a.slot(1))); }},
    {"CVGetCSysIndex2", M, [](Args& a) { return outcome(CVGetCSysIndex2(a.map, a.slot(1))); }},
    {"CVGetCSysFromIndex", M, [](Args& a) { return outcome(CVGetCSysFromIndex(a.map, 0)); }},
    {"CVNumericToSys", M, [](Args& a) { CVNumericToSys(a.map, a.slot(1)); return Done; }},
    {"CVSysToNumeric", M, [](Args& a) { CVSysToNumeric(a.map, a.slot(1)); return Done; }},
    {"CVMousePointToNumeric", M, [](Args& a) { CVMousePointToNumeric(a.map, a.slot(1)); return Done; }},
    {"CVNumericToNative", M, [](Args& a) { CVNumericToNative(a.map, a.slot(1)); return Done; }},
    {"CVNativeToNumeric", M, [](Args& a) { CVNativeToNumeric(a.map, a.slot(1)); return Done; }},
    {"CVLayerNumericToSys", L|M, [](Args& a) { CVLayerNumericToSys(a.map, a.layer, a.slot(2)); return Done; }},
    {"CVLayerNumericToSysRect", L|M, [](Args& a) { CVLayerNumericToSysRect(a.map, a.layer, a.slot(2)); return Done; }},
    {"CVLayerSysToNumeric", L|M, [](Args& a) { CVLayerSysToNumeric(a.map, a.layer, a.slot(2)); return Done; }},
    {"CVLayerSysToNumericRect", L|M, [](Args& a) { CVLayerSysToNumericRect(a.map, a.layer, a.slot(2)); return Done; }},
    {"CVLayerSys1ToSys2", L|M, [](Args& a) { CVLayerSys1ToSys2(a.map, a.layer, a.layer, a.slot(3)); return Done; }},
    {"CVNumericToSysIndex", M, [](Args& a) { CVNumericToSysIndex(a.map, 0, a.slot(2)); return Done; }},
    {"CVNumericToSysIndexRect", M, [](Args& a) { CVNumericToSysIndexRect(a.map, 0, a.slot(2)); return Done; }},
    {"CVSysIndexToNumeric", M, [](Args& a) { CVSysIndexToNumeric(a.map, 0, a.slot(2)); return Done; }},
    {"CVSysIndexToNumericRect", M, [](Args& a) { CVSysIndexToNumericRect(a.map, 0, a.slot(2)); return Done; }},
    {"CVDoubleToPoint", None, [](Args& a) { return outcome(CVDoubleToPoint(a.slot(0), a.slot(1))); }},
    {"CVConvertUnits", None, [](Args& a) { CVConvertUnits(a.slot(0), 0, 0, 0); return Done; }},
    {"CVNumericDistance", M, [](Args& a) { return outcome(CVNumericDistance(a.map, a.slot(1), a.slot(2), 0, 0)); }},
    {"CVAdjustPointsUsingDistance", M, [](Args& a) { CVAdjustPointsUsingDistance(a.map, a.slot(1), a.slot(2), 0, 0, 0, 0); return Done; }},
    {"zeph_bitmap_wrap", None, [](Args& a) { return outcome(zeph_bitmap_wrap(a.slot(0), 0, 0, 0)); }},
    {"zeph_bitmap_read", None, [](Args& a) { return outcome(zeph_bitmap_read(nullptr, a.slot(1), 0)); }},
    {"zeph_bitmap_free", None, [](Args&) { return outcome(zeph_bitmap_free(nullptr)); }},
    {"zeph_context_create", None, [](Args&) { return outcome(zeph_context_create(nullptr)); }},
    {"zeph_context_free", C, [](Args& a) { return outcome(zeph_context_free(a.context)); }},
    {"zeph_context_set_resolution", C, [](Args& a) { return outcome(zeph_context_set_resolution(a.context, 0, 0)); }},
    {"zeph_context_set_mapping", C, [](Args& a) { return outcome(zeph_context_set_mapping(a.context, ZephPoint32{}, ZephPoint32{}, ZephPoint32{}, ZephPoint32{})); }},
    {"zeph_context_clear", C, [](Args& a) { return outcome(zeph_context_clear(a.context, 0)); }},
    {"zeph_context_set_pen", C, [](Args& a) { return outcome(zeph_context_set_pen(a.context, 0, 0, 0)); }},
    {"zeph_context_set_brush", C, [](Args& a) { return outcome(zeph_context_set_brush(a.context, 0, 0)); }},
    {"zeph_draw_polyline", C, [](Args& a) { return outcome(zeph_draw_polyline(a.context, a.slot(1), 0)); }},
    {"zeph_draw_polygon", C, [](Args& a) { return outcome(zeph_draw_polygon(a.context, a.slot(1), 0)); }},
    {"zeph_draw_rectangle", C, [](Args& a) { return outcome(zeph_draw_rectangle(a.context, ZephRect32{})); }},
    {"zeph_draw_ellipse", C, [](Args& a) { return outcome(zeph_draw_ellipse(a.context, ZephRect32{})); }},
    {"CVDrawMap", C|M, [](Args& a) { CVDrawMap(a.map, a.context, a.context, 0, 0, a.slot(5), 0, 0); return Done; }},
    {"CVDrawLayer", C|L|M, [](Args& a) { CVDrawLayer(a.map, a.layer, a.context, a.context, 0, 0, a.slot(6), 0); return Done; }},
    {"CVSetIncrementalDraw", C, [](Args& a) { CVSetIncrementalDraw(a.contextRef(), a.contextRef(), a.slot(2), 0); return Done; }},
    {"CVQueryRasterLibrary", M, [](Args& a) { return outcome(CVQueryRasterLibrary(a.map)); }},
    {"CVInitExportMapToQTF", M, [](Args& a) { return outcome(CVInitExportMapToQTF(a.map, a.slot(1), 0, 0, 0)); }},
    {"CVExportMapLeadTools", C|M, [](Args& a) { return outcome(CVExportMapLeadTools(a.map, nullptr, a.context, a.slot(3), 0, 0)); }},
    {"CVSetErrorStore", M, [](Args& a) { CVSetErrorStore(a.map); return Done; }},
    {"CVHasErrors", M, [](Args& a) { return outcome(CVHasErrors(a.map)); }},
    {"CVGetErrorText", M, [](Args& a) { return outcome(CVGetErrorText(a.map, a.slot(1), 0)); }},
    {"CVClearErrors", M, [](Args& a) { return outcome(CVClearErrors(a.map)); }},
    {"CVTestErrorMessages", None, [](Args& a) { return outcome(CVTestErrorMessages(a.slot(0), a.slot(1))); }},
    {"CVLayerAddObject", L|M, [](Args& a) { return outcome(CVLayerAddObject(a.map, a.layer, a.slot(2))); }},
    {"CVLayerGetObject", L|M, [](Args& a) { return outcome(CVLayerGetObject(a.map, a.layer, 0, a.slot(3))); }},
    {"CVLayerModifyObject", L|M, [](Args& a) { return outcome(CVLayerModifyObject(a.map, a.layer, a.slot(2))); }},
    {"CVLayerDeleteObject", L|M, [](Args& a) { return outcome(CVLayerDeleteObject(a.map, a.layer, a.slot(2))); }},
    {"CVLayerGetObjectKeyValue", L, [](Args& a) { return outcome(CVLayerGetObjectKeyValue(a.layer, 0, 0)); }},
    {"CVLayerGetFieldIDFromName", L, [](Args& a) { return outcome(CVLayerGetFieldIDFromName(a.layer, a.slot(1))); }},
    {"CVLayerGetFieldNameFromID", L, [](Args& a) { return outcome(CVLayerGetFieldNameFromID(a.layer, 0)); }},
    {"CVFinishStandaloneFeature", M, [](Args& a) { CVFinishStandaloneFeature(a.map, a.slot(1)); return Done; }},
    {"CVCreatePositionedTextObject", M, [](Args& a) { CVCreatePositionedTextObject(a.map, a.slot(1), 0); return Done; }},
    {"CVDrawObject", C|L|M, [](Args& a) { CVDrawObject(a.map, a.layer, a.context, a.context, a.slot(4)); return Done; }},
    {"CVGetObjLen", M, [](Args& a) { return outcome(CVGetObjLen(a.map, a.slot(1), 0, a.slot(3))); }},
    {"CVGetObjArea", M, [](Args& a) { return outcome(CVGetObjArea(a.map, a.slot(1), 0, a.slot(3))); }},
    {"CVBufferObject", M, [](Args& a) { return outcome(CVBufferObject(a.map, a.slot(1), a.slot(2), 0, 0, 0)); }},
    {"CVCombineObjects", M, [](Args& a) { return outcome(CVCombineObjects(a.map, 0, a.slot(2), a.slot(3), a.slot(4))); }},
    {"CVCombineObjectList", L|M, [](Args& a) { return outcome(CVCombineObjectList(a.map, a.layer, nullptr, 0, a.slot(4), 0, 0, 0, 0)); }},
    {"CVGetObjCentroid", L, [](Args& a) { return outcome(CVGetObjCentroid(a.layer, 0, a.slot(2), a.slot(3))); }},
    {"CVGetObjType", L, [](Args& a) { return outcome(CVGetObjType(a.layer, 0, a.slot(2))); }},
    {"CVGetObjName", L, [](Args& a) { return outcome(CVGetObjName(a.layer, 0, a.slot(2))); }},
    {"CVmake_extension", None, [](Args& a) { CVmake_extension(a.slot(0), a.slot(1)); return Done; }},
    {"CVReleaseFindInfo", None, [](Args& a) { CVReleaseFindInfo(a.slot(0)); return Done; }},
    {"CVgeotable_Copy", None, [](Args&) { return outcome(CVgeotable_Copy(nullptr)); }},
    {"CVgeotable_Free", None, [](Args&) { CVgeotable_Free(nullptr); return Done; }},
    {"CVgeotable_ReturnZero", None, [](Args& a) { return outcome(CVgeotable_ReturnZero(a.slot(0), a.slot(1), a.slot(2), a.slot(3))); }},
    {"CVgeotable_GetInfo", None, [](Args& a) { CVgeotable_GetInfo(nullptr, a.slot(1)); return Done; }},
    {"CVgeotable_SetInfo", None, [](Args& a) { CVgeotable_SetInfo(nullptr, a.slot(1)); return Done; }},
    {"CVgeotable_GetTablePath", None, [](Args& a) { return outcome(CVgeotable_GetTablePath(nullptr, a.slot(1), 0)); }},
    {"CVgeotable_GetTableName", None, [](Args& a) { return outcome(CVgeotable_GetTableName(nullptr, a.slot(1), 0)); }},
    {"CVgeotable_SetTableName", None, [](Args& a) { CVgeotable_SetTableName(nullptr, a.slot(1)); return Done; }},
    {"CVgeotable_AddGeosetName", None, [](Args& a) { return outcome(CVgeotable_AddGeosetName(nullptr, a.slot(1))); }},
    {"CVgeotable_RemoveGeosetName", None, [](Args& a) { return outcome(CVgeotable_RemoveGeosetName(nullptr, a.slot(1))); }},
    {"CVgeotable_GetGeosetNameCount", None, [](Args&) { return outcome(CVgeotable_GetGeosetNameCount(nullptr)); }},
    {"CVgeotable_FirstGeosetName", None, [](Args& a) { return outcome(CVgeotable_FirstGeosetName(nullptr, a.slot(1))); }},
    {"CVgeotable_NextGeosetName", None, [](Args& a) { return outcome(CVgeotable_NextGeosetName(a.slot(0), a.slot(1), 0)); }},
    {"CVgeodict_Free", None, [](Args&) { CVgeodict_Free(nullptr); return Done; }},
    {"CVgeodict_Load", None, [](Args& a) { return outcome(CVgeodict_Load(nullptr, a.slot(1))); }},
    {"CVgeodict_Save", None, [](Args& a) { return outcome(CVgeodict_Save(nullptr, a.slot(1))); }},
    {"CVgeodict_AddGeoTable", None, [](Args&) { return outcome(CVgeodict_AddGeoTable(nullptr, nullptr, 0)); }},
    {"CVgeodict_RemoveGeoTable", None, [](Args&) { CVgeodict_RemoveGeoTable(nullptr, nullptr); return Done; }},
    {"CVgeodict_GetGeoTableIDFromNameGeodictOnly", None, [](Args& a) { return outcome(CVgeodict_GetGeoTableIDFromNameGeodictOnly(nullptr, a.slot(1))); }},
    {"CVgeodict_GetGeoTableIDFromName", None, [](Args& a) { return outcome(CVgeodict_GetGeoTableIDFromName(nullptr, a.slot(1), a.slot(2))); }},
    {"CVgeodict_GetGeoTableCount", None, [](Args&) { return outcome(CVgeodict_GetGeoTableCount(nullptr)); }},
    {"CVgeodict_FirstGeoTable", None, [](Args& a) { return outcome(CVgeodict_FirstGeoTable(nullptr, a.slot(1))); }},
    {"CVgeodict_NextGeoTable", None, [](Args& a) { return outcome(CVgeodict_NextGeoTable(a.slot(0))); }},
    {"CVgeodict_MatchColumns", None, [](Args& a) { return outcome(CVgeodict_MatchColumns(nullptr, a.slot(1), 0, 0, 0, nullptr, 0)); }},
    {"CVgeomatch_Open", None, [](Args&) { return outcome(CVgeomatch_Open(nullptr, nullptr)); }},
    {"CVgeomatch_Close", None, [](Args&) { CVgeomatch_Close(nullptr); return Done; }},
    {"CVgeomatch_Match", None, [](Args& a) { return outcome(CVgeomatch_Match(nullptr, a.slot(1), a.slot(2), a.slot(3), 0, 0)); }},
    {"CVgeomatch_FetchKey", None, [](Args& a) { return outcome(CVgeomatch_FetchKey(nullptr, 0, a.slot(2), 0, 0)); }},
    {"CVgeomatch_BindDynamicColumn", None, [](Args& a) { return outcome(CVgeomatch_BindDynamicColumn(nullptr, a.slot(1))); }},
    {"CVgeoset_Free", None, [](Args&) { CVgeoset_Free(nullptr); return Done; }},
    {"CVgeoset_Load", None, [](Args& a) { return outcome(CVgeoset_Load(nullptr, a.slot(1))); }},
    {"CVgeoset_Save", None, [](Args& a) { return outcome(CVgeoset_Save(nullptr, a.slot(1))); }},
    {"CVgeoset_GetInfo", None, [](Args& a) { CVgeoset_GetInfo(nullptr, a.slot(1)); return Done; }},
    {"CVgeoset_SetInfo", None, [](Args& a) { CVgeoset_SetInfo(nullptr, a.slot(1)); return Done; }},
    {"CVgeoset_AddLayer", None, [](Args& a) { return outcome(CVgeoset_AddLayer(nullptr, a.slot(1), 0)); }},
    {"CVgeoset_RemoveLayer", None, [](Args& a) { CVgeoset_RemoveLayer(nullptr, a.slot(1)); return Done; }},
    {"CVgeoset_GetLayerCount", None, [](Args&) { return outcome(CVgeoset_GetLayerCount(nullptr)); }},
    {"CVgeoset_FirstLayer", None, [](Args& a) { return outcome(CVgeoset_FirstLayer(nullptr, a.slot(1))); }},
    {"CVgeoset_NextLayer", None, [](Args& a) { return outcome(CVgeoset_NextLayer(a.slot(0), a.slot(1), a.slot(2), 0)); }},
    {"CVGetLayerInfo", L|M, [](Args& a) { return outcome(CVGetLayerInfo(a.map, a.layer, 0, a.slot(3))); }},
    {"CVGetLayerInfoEx", L|M, [](Args& a) { return outcome(CVGetLayerInfoEx(a.map, a.layer, 0, 0, a.slot(4))); }},
    {"CVSetLayerInfo", L|M, [](Args& a) { return outcome(CVSetLayerInfo(a.map, a.layer, 0, a.slot(3))); }},
    {"CVSetLayerInfoEx", L|M, [](Args& a) { return outcome(CVSetLayerInfoEx(a.map, a.layer, 0, 0, a.slot(4))); }},
    {"CVGetLabelInfo", L|M, [](Args& a) { return outcome(CVGetLabelInfo(a.map, a.layer, 0, a.slot(3))); }},
    {"CVSetLabelInfo", L|M, [](Args& a) { return outcome(CVSetLabelInfo(a.map, a.layer, 0, a.slot(3))); }},
    {"CVSetLabelFieldDefault", L|M, [](Args& a) { return outcome(CVSetLabelFieldDefault(a.map, a.layer)); }},
    {"CVLabelAtPoint", M, [](Args& a) { return outcome(CVLabelAtPoint(a.map, 0, 0, a.slot(3))); }},
    {"CVClearCustomLabels", L|M, [](Args& a) { return outcome(CVClearCustomLabels(a.map, a.layer)); }},
    {"CVAddLayer", M, [](Args& a) { return outcome(CVAddLayer(a.map, a.slot(1), a.slot(2), 0)); }},
    {"CVAddUserDrawLayer", M, [](Args& a) { return outcome(CVAddUserDrawLayer(a.map, a.slot(1), a.slot(2))); }},
    {"CVRemoveLayer", L|M, [](Args& a) { CVRemoveLayer(a.map, a.layer, a.slot(2), a.slot(3)); return Done; }},
    {"CVMoveLayer", L|M, [](Args& a) { return outcome(CVMoveLayer(a.map, a.layer, a.layer)); }},
    {"CVIsLayerKind", L|M, [](Args& a) { return outcome(CVIsLayerKind(a.map, a.layer, 0)); }},
    {"CVGetLayerList", M, [](Args& a) { return outcome(CVGetLayerList(a.map, a.slot(1), 0)); }},
    {"CVFindLayerByName", M, [](Args& a) { return outcome(CVFindLayerByName(a.map, a.slot(1), a.slot(2))); }},
    {"CVFindAboveLayer", L|M, [](Args& a) { return outcome(CVFindAboveLayer(a.map, a.layer)); }},
    {"CVThemeLayerVisible", L|M, [](Args& a) { return outcome(CVThemeLayerVisible(a.map, a.layer)); }},
    {"CVIsServerLayer", L, [](Args& a) { return outcome(CVIsServerLayer(a.layer)); }},
    {"CVRefreshLayer", L|M, [](Args& a) { return outcome(CVRefreshLayer(a.map, a.layer)); }},
    {"CVSetSelectionLayer", L|M, [](Args& a) { return outcome(CVSetSelectionLayer(a.map, a.layer, 0)); }},
    {"CVSetSelectionDisplay", M, [](Args& a) { return outcome(CVSetSelectionDisplay(a.map, 0)); }},
    {"CVGetLayerProjectionInfo", L|M, [](Args& a) { return outcome(CVGetLayerProjectionInfo(a.map, a.layer, a.slot(2))); }},
    {"CVGetRasterAdjustedProjection", M, [](Args& a) { return outcome(CVGetRasterAdjustedProjection(a.map, a.slot(1), 0)); }},
    {"CVGetLegendInfo", L|M, [](Args& a) { return outcome(CVGetLegendInfo(a.map, a.layer, 0, 0, a.slot(4))); }},
    {"CVMeasureLegend", C|L|M, [](Args& a) { CVMeasureLegend(a.map, a.context, a.context, a.layer, a.slot(4), a.slot(5), a.slot(6)); return Done; }},
    {"CVDrawLegend", C|L|M, [](Args& a) { CVDrawLegend(a.map, a.context, a.context, 0, 0, a.layer, a.slot(6)); return Done; }},
    {"CVListNew", None, [](Args& a) { return outcome(CVListNew(a.slot(0))); }},
    {"CVListAdd", None, [](Args& a) { return outcome(CVListAdd(a.slot(0), 0)); }},
    {"CVListRemove", None, [](Args& a) { return outcome(CVListRemove(a.slot(0), 0)); }},
    {"CVListIsMember", None, [](Args& a) { return outcome(CVListIsMember(a.slot(0), 0)); }},
    {"CVListCount", None, [](Args& a) { return outcome(CVListCount(a.slot(0))); }},
    {"CVListEnumerate", None, [](Args& a) { return outcome(CVListEnumerate(a.slot(0), 0, a.slot(2))); }},
    {"CVListInitIndexEnumerator", None, [](Args& a) { CVListInitIndexEnumerator(a.slot(0), a.slot(1)); return Done; }},
    {"CVListGetByIndex", None, [](Args& a) { return outcome(CVListGetByIndex(a.slot(0), a.slot(1), 0)); }},
    {"CVDestroyMap", M, [](Args& a) { CVDestroyMap(a.map); return Done; }},
    {"MapIDListAdd", M, [](Args& a) { MapIDListAdd(a.map); return Done; }},
    {"MapIDListRemove", M, [](Args& a) { MapIDListRemove(a.map); return Done; }},
    {"CVSetMapSize", M, [](Args& a) { return outcome(CVSetMapSize(a.map, 0, 0)); }},
    {"CVSetMapResolution", M, [](Args& a) { CVSetMapResolution(a.map, 0, 0); return Done; }},
    {"CVSetMapUnits", M, [](Args& a) { CVSetMapUnits(a.map, 0); return Done; }},
    {"CVGetMapUnits", M, [](Args& a) { return outcome(CVGetMapUnits(a.map)); }},
    {"CVSetConversionResolution", M, [](Args& a) { return outcome(CVSetConversionResolution(a.map, 0)); }},
    {"CVSetUsePrintLogicForDIBFlag", M, [](Args& a) { return outcome(CVSetUsePrintLogicForDIBFlag(a.map, 0)); }},
    {"CVSetCancelCallback", M, [](Args& a) { return outcome(CVSetCancelCallback(a.map, nullptr)); }},
    {"CVInitDrawParams", M, [](Args& a) { CVInitDrawParams(a.map, 0, a.slot(2), a.slot(3)); return Done; }},
    {"CVGetMapView", M, [](Args& a) { CVGetMapView(a.map, a.slot(1)); return Done; }},
    {"CVSetMapView", M, [](Args& a) { return outcome(CVSetMapView(a.map, a.slot(1), 0)); }},
    {"CVZoomIn", M, [](Args& a) { CVZoomIn(a.map, 0, 0, 0, 0); return Done; }},
    {"CVZoomOut", M, [](Args& a) { CVZoomOut(a.map, 0, 0, 0, 0); return Done; }},
    {"CVViewEntireMap", M, [](Args& a) { CVViewEntireMap(a.map); return Done; }},
    {"CVPanMap", M, [](Args& a) { CVPanMap(a.map, 0, 0); return Done; }},
    {"CVMemAlloc", None, [](Args& a) { return outcome(CVMemAlloc(0, a.slot(1), a.slot(2))); }},
    {"CVMemReAlloc", None, [](Args& a) { return outcome(CVMemReAlloc(0, a.slot(1), a.slot(2))); }},
    {"CVMemFree", None, [](Args& a) { return outcome(CVMemFree(a.slot(0))); }},
    {"CVMemLock", None, [](Args& a) { CVMemLock(a.slot(0), a.slot(1)); return Done; }},
    {"CVMemUnlock", None, [](Args&) { CVMemUnlock(nullptr); return Done; }},
    {"CVMemDupHandle", None, [](Args& a) { return outcome(CVMemDupHandle(a.slot(0))); }},
    {"CVMetadataFree", None, [](Args&) { CVMetadataFree(nullptr); return Done; }},
    {"CVGetTableMetadata", None, [](Args&) { return outcome(CVGetTableMetadata(nullptr)); }},
    {"CVMetadataIsEmpty", None, [](Args&) { return outcome(CVMetadataIsEmpty(nullptr)); }},
    {"CVMetadataSetValue", None, [](Args& a) { return outcome(CVMetadataSetValue(nullptr, a.slot(1), a.slot(2))); }},
    {"CVMetadataGetValue", None, [](Args& a) { return outcome(CVMetadataGetValue(nullptr, a.slot(1), a.slot(2), 0)); }},
    {"CVMetadataDeleteKey", None, [](Args& a) { return outcome(CVMetadataDeleteKey(nullptr, a.slot(1))); }},
    {"CVMetadataDetachKey", None, [](Args& a) { return outcome(CVMetadataDetachKey(nullptr, a.slot(1))); }},
    {"CVMetadataFirstKey", None, [](Args& a) { return outcome(CVMetadataFirstKey(nullptr, a.slot(1), a.slot(2))); }},
    {"CVMetadataNextKey", None, [](Args& a) { return outcome(CVMetadataNextKey(a.slot(0), a.slot(1), 0, a.slot(3), 0)); }},
    {"CVMetadataRead", None, [](Args& a) { return outcome(CVMetadataRead(nullptr, 0, a.slot(2))); }},
    {"CVMetadataWrite", None, [](Args& a) { CVMetadataWrite(nullptr, 0, a.slot(2)); return Done; }},
    {"CVSelectAtPoint", M, [](Args& a) { return outcome(CVSelectAtPoint(a.map, 0, 0, 0, 0)); }},
    {"CVSelectWithinRect", M, [](Args& a) { return outcome(CVSelectWithinRect(a.map, 0, 0, 0, 0, 0, 0)); }},
    {"CVSelectWithinRadius", M, [](Args& a) { return outcome(CVSelectWithinRadius(a.map, 0, 0, 0, 0, 0, 0)); }},
    {"CVSelectWithinDistance", M, [](Args& a) { return outcome(CVSelectWithinDistance(a.map, 0, 0, 0, 0, 0)); }},
    {"CVSelectWithinRegion", M, [](Args& a) { return outcome(CVSelectWithinRegion(a.map, 0, 0, 0, 0)); }},
    {"CVSelectWithinFeature", M, [](Args& a) { return outcome(CVSelectWithinFeature(a.map, a.slot(1), 0, 0)); }},
    {"CVAddListToSelection", L|M, [](Args& a) { return outcome(CVAddListToSelection(a.map, a.layer, nullptr, 0)); }},
    {"CVAddToSelection", L|M, [](Args& a) { return outcome(CVAddToSelection(a.map, a.layer, 0)); }},
    {"CVRemoveFromSelection", L|M, [](Args& a) { return outcome(CVRemoveFromSelection(a.map, a.layer, 0)); }},
    {"CVClearSelection", M, [](Args& a) { CVClearSelection(a.map); return Done; }},
    {"CVGetLayerSelectionList", L|M, [](Args& a) { return outcome(CVGetLayerSelectionList(a.map, a.layer)); }},
    {"CVSelectAll", M, [](Args& a) { return outcome(CVSelectAll(a.map, nullptr, 0)); }},
    {"CVSelectWithinRegionID", L|M, [](Args& a) { return outcome(CVSelectWithinRegionID(a.map, a.slot(1), 0, a.layer, 0, 0)); }},
    {"CVGetSelectionCount", M, [](Args& a) { return outcome(CVGetSelectionCount(a.map, a.slot(1))); }},
    {"CVRecordIsSelected", M, [](Args& a) { return outcome(CVRecordIsSelected(a.map, a.slot(1), a.slot(2))); }},
    {"CVFetchSelection", M, [](Args& a) { return outcome(CVFetchSelection(a.map, a.slot(1), 0, a.slot(3))); }},
    {"CVSetSelectionDrawTools", M, [](Args& a) { CVSetSelectionDrawTools(a.map, a.slot(1)); return Done; }},
    {"CVGetSelectionDrawTools", M, [](Args& a) { CVGetSelectionDrawTools(a.map, a.slot(1)); return Done; }},
    {"CVEnableSelectionHighlighting", M, [](Args& a) { CVEnableSelectionHighlighting(a.map, 0); return Done; }},
    {"CVEnableSelectionRendering", M, [](Args& a) { return outcome(CVEnableSelectionRendering(a.map, 0)); }},
    {"CVSetDrawingContexts", C|M, [](Args& a) { CVSetDrawingContexts(a.map, a.context, a.context); return Done; }},
    {"CVLayerSearchAtPoint", L|M, [](Args& a) { return outcome(CVLayerSearchAtPoint(a.map, a.layer, 0, 0, 0, 0, 0, 0, 0)); }},
    {"CVLayerSearchWithinDistance", L|M, [](Args& a) { return outcome(CVLayerSearchWithinDistance(a.map, a.layer, 0, 0, 0, 0, 0)); }},
    {"CVLayerSearchWithinRect", L|M, [](Args& a) { return outcome(CVLayerSearchWithinRect(a.map, a.layer, 0, 0, 0, 0, 0)); }},
    {"CVLayerSearchWithinFeature", L|M, [](Args& a) { return outcome(CVLayerSearchWithinFeature(a.map, a.layer, a.slot(2), 0)); }},
    {"CVLayerSearchAll", L|M, [](Args& a) { return outcome(CVLayerSearchAll(a.map, a.layer)); }},
    {"CVGetCustomSymbolName", None, [](Args& a) { CVGetCustomSymbolName(0, a.slot(1), 0); return Done; }},
    {"CVOpenTable", None, [](Args& a) { return outcome(CVOpenTable(a.slot(0), a.slot(1), 0)); }},
    {"CVOpenTableHidden", None, [](Args& a) { return outcome(CVOpenTableHidden(a.slot(0), a.slot(1), 0)); }},
    {"CVCreateTable", None, [](Args& a) { return outcome(CVCreateTable(a.slot(0), 0, a.slot(2), a.slot(3))); }},
    {"CVCloseTable", None, [](Args& a) { return outcome(CVCloseTable(a.slot(0))); }},
    {"CVDeleteTable", None, [](Args& a) { return outcome(CVDeleteTable(a.slot(0))); }},
    {"CVSaveTableAs", None, [](Args& a) { return outcome(CVSaveTableAs(a.slot(0), a.slot(1))); }},
    {"CVSetSearchPaths", None, [](Args& a) { return outcome(CVSetSearchPaths(a.slot(0))); }},
    {"CVMakePathAbsolute", None, [](Args& a) { return outcome(CVMakePathAbsolute(a.slot(0))); }},
    {"CVGetTableInfo", None, [](Args& a) { return outcome(CVGetTableInfo(a.slot(0), 0, a.slot(2))); }},
    {"CVSetTableInfo", None, [](Args& a) { return outcome(CVSetTableInfo(a.slot(0), 0, a.slot(2))); }},
    {"CVFreeTableInfo", None, [](Args& a) { CVFreeTableInfo(a.slot(0)); return Done; }},
    {"CVSaveTableMetadata", None, [](Args& a) { return outcome(CVSaveTableMetadata(a.slot(0), a.slot(1))); }},
    {"CVGetTableProjectionInfo", None, [](Args& a) { return outcome(CVGetTableProjectionInfo(a.slot(0), a.slot(1))); }},
    {"CVQuoteString", None, [](Args& a) { return outcome(CVQuoteString(a.slot(0), a.slot(1), 0)); }},
    {"CVComputeThemeInfo", L|M, [](Args& a) { return outcome(CVComputeThemeInfo(a.map, a.layer, a.slot(2))); }},
    {"CVCreateTheme", L|M, [](Args& a) { return outcome(CVCreateTheme(a.map, a.layer, a.slot(2), a.slot(3))); }},
    {"CVSetThemeInfo", L|M, [](Args& a) { return outcome(CVSetThemeInfo(a.map, a.layer, a.slot(2))); }},
    {"CVGetThemeInfoByMask", L|M, [](Args& a) { return outcome(CVGetThemeInfoByMask(a.map, a.layer, 0, a.slot(3))); }},
    {"CVRecalcThemeRanges", L|M, [](Args& a) { return outcome(CVRecalcThemeRanges(a.map, a.layer, a.slot(2))); }},
    {"CVModifyIndRanges", L|M, [](Args& a) { return outcome(CVModifyIndRanges(a.map, a.layer, 0, 0)); }},
    {"CVGetDefaultStyleSet", None, [](Args& a) { return outcome(CVGetDefaultStyleSet(a.slot(0), 0)); }},
    {"CVValidateRangeTheme", None, [](Args& a) { return outcome(CVValidateRangeTheme(a.slot(0), 0)); }},
    {"CVValidateBarTheme", None, [](Args& a) { return outcome(CVValidateBarTheme(a.slot(0), 0)); }},
    {"CVValidatePieTheme", None, [](Args& a) { return outcome(CVValidatePieTheme(a.slot(0), 0)); }},
    {"CVValidateSymbolTheme", None, [](Args& a) { return outcome(CVValidateSymbolTheme(a.slot(0), 0)); }},
    {"CVValidateDotTheme", None, [](Args& a) { return outcome(CVValidateDotTheme(a.slot(0), 0)); }},
    {"CVInitFindInfo", L, [](Args& a) { return outcome(CVInitFindInfo(a.layer)); }},
    {"CVSetFindInfo", None, [](Args&) { return outcome(CVSetFindInfo(nullptr)); }},
    {"CVFind", M, [](Args& a) { return outcome(CVFind(a.map, a.slot(1), a.slot(2), a.slot(3), a.slot(4), a.slot(5), a.slot(6))); }},
    {"CVGetFeatureIDFromKeyValue", L, [](Args& a) { return outcome(CVGetFeatureIDFromKeyValue(a.layer, a.slot(1), a.slot(2))); }},
    {"CVGetFeatureInfoAtPoint", L|M, [](Args& a) { return outcome(CVGetFeatureInfoAtPoint(a.map, 0, 0, a.layer, 0, 0, a.slot(6), 0)); }},
    {"CVOpenDrillDownTables", L, [](Args& a) { return outcome(CVOpenDrillDownTables(a.layer, a.slot(1), a.slot(2), a.slot(3), a.slot(4))); }},
    {"CVCloseDrillDownTables", None, [](Args& a) { CVCloseDrillDownTables(0, a.slot(1), a.slot(2)); return Done; }},
    {"CVBeginDrilldownModify", None, [](Args& a) { return outcome(CVBeginDrilldownModify(nullptr, nullptr, ZephDrillLevel{}, a.slot(3))); }},
    {"CVEndDrilldownModify", None, [](Args& a) { return outcome(CVEndDrilldownModify(a.slot(0))); }},
    {"CVBeginDrilldownSearch", None, [](Args& a) { return outcome(CVBeginDrilldownSearch(nullptr, 0, 0, a.slot(3))); }},
    {"CVEndDrilldownSearch", None, [](Args& a) { return outcome(CVEndDrilldownSearch(a.slot(0))); }},
    {"CVDrillDownAddFeature", None, [](Args& a) { return outcome(CVDrillDownAddFeature(ZephDrillContext{}, a.slot(1))); }},
    {"CVDrillDownRemoveFeature", None, [](Args& a) { return outcome(CVDrillDownRemoveFeature(ZephDrillContext{}, a.slot(1), a.slot(2))); }},
    {"CVGetDrilldownFeatureByID", None, [](Args& a) { return outcome(CVGetDrilldownFeatureByID(ZephDrillContext{}, a.slot(1), a.slot(2), a.slot(3))); }},
    {"CVDrilldownReset", None, [](Args& a) { return outcome(CVDrilldownReset(a.slot(0), a.slot(1))); }},
};
// clang-format on

// The exports whose failure is not 0 or null, and what they give instead.
const std::map<std::string, long long> failures = {
    {"CVGetCSysIndex", ZEPH_NO_SYSTEM},
    {"CVGetCSysIndex2", ZEPH_NO_SYSTEM},
    {"CVLayerGetFieldIDFromName", ZEPH_NO_FIELD},
    {"CVListEnumerate", ZEPH_NO_ROW},
    {"CVListGetByIndex", ZEPH_NO_ROW},
    {"CVMetadataNextKey", ZEPH_NO_KEY},
    {"CVgeomatch_Match", ZEPH_MATCH_FAILED},
    {"CVgeomatch_BindDynamicColumn", ZEPH_MATCH_FAILED},
    // Null is no failure for these: nothing to export, nothing to match, no search paths, no keys.
    {"CVExportMapLeadTools", 1},
    {"CVgeodict_MatchColumns", 1},
    {"CVSetSearchPaths", 1},
    {"CVMetadataIsEmpty", 1},
    // These always give 1.
    {"CVSetFindInfo", 1},
    {"CVOpenDrillDownTables", 1},
};

// Null names the default error store to these, and they work on it.
bool takesDefaultStore(const Export& e) {
  // Compares the text, by way of std::string, because comparing two char pointers would compare
  // addresses. These two are left out of the null sweep, where a null argument is valid input for
  // them and their answer is no failure.
  return e.name == std::string("CVHasErrors") || e.name == std::string("CVTestErrorMessages");
}

// Calls the exports that `chosen` picks with `args`, and lists those that gave other than their failure.
template <class Chosen>
std::vector<std::string> sweep(Args& args, Chosen chosen) {
  // Collects all mismatches instead of stopping at the first, so that one run shows each export
  // that answers wrongly.
  std::vector<std::string> wrong;
  // Goes through the table in its order, in one process and with the same Args. An export
  // therefore also runs after the failed calls of those before it, and state that one of them
  // damaged can show up in a later row.
  for (const Export& e : exports) {
    // The choice matters for more than speed: a row whose handles are all valid in the current
    // test would do real work on them and not fail.
    if (!chosen(e)) continue;
    // Needed before each call, as the export before may have written results into the blocks. The
    // next one would otherwise read those leftovers as its input, and its outcome would depend on
    // the order of the table.
    args.clearBlocks();
    const Outcome result = e.call(args);
    // Looks the name up without inserting it, which the constant map would not allow. Most exports
    // have no entry there.
    const auto failure = failures.find(e.name);
    // Without an entry the expected value is 0, which also stands for a null pointer, as outcome
    // maps null to 0. CVGetMapUnits is thus held to 0, while CVGetCSysIndex is held to
    // ZEPH_NO_SYSTEM.
    const long long expected = failure == failures.end() ? 0 : failure->second;
    // Tests first whether there is a value at all, not whether it is nonzero: an outcome that
    // holds 0 counts as present and is compared. If CVFindAboveLayer found a layer for a bad
    // handle, the list would get "CVFindAboveLayer gave 1".
    if (result && *result != expected) wrong.push_back(std::string(e.name) + " gave " + std::to_string(*result));
  }
  // Null names the default error store, which outlasts a single test. Emptying it keeps the
  // messages of these deliberate failures from turning up in whatever runs next in the process.
  CVClearErrors(nullptr);
  // Returned as texts, so that the IsEmpty check in the tests prints the names and values of the
  // offenders when it fails.
  return wrong;
}

// Relies on the defaults of Args: null handles and null pointers throughout.
TEST(Sweep, NullPointersAndHandles) {
  Args args;
  // The one sweep that also runs the rows marked None, because the other tests choose by handle
  // bits. Exports without a map, layer or context, such as the list, metadata and geotable
  // functions, are covered here alone.
  EXPECT_THAT(sweep(args, [](const Export& e) { return !takesDefaultStore(e); }), testing::IsEmpty());
}

// Runs two rounds: first all three handles are dead because their map has been destroyed, then the
// map lives and just the layer and the context are dead. The second round shows that the check of
// a layer does not lean on the map being gone. The end proves that the living map still works.
TEST(Sweep, StaleHandles) {
  Args args;
  // With real blocks behind the pointers, the dead handle is what is left to make a call fail.
  args.nullPointers = false;
  {
    // Lives just within these braces. Its destructor ends the map, while the copies of the handles
    // in args stay behind as stale values.
    HostMap gone;
    args.map = gone;
    // Created while the map is alive, so the value was a true layer once, and not just a number
    // that never named anything.
    args.layer = gone.newLayer("gone");
    args.context = gone.context();
  }
  // Takes every row with a handle of any kind. That includes CVDestroyMap for a map already
  // destroyed and zeph_context_free for a context already freed, so ending something twice is
  // tested as well.
  EXPECT_THAT(sweep(args, [](const Export& e) { return e.takes != None; }), testing::IsEmpty());

  // A live map with a layer that was removed from it and a context that was freed.
  HostMap live;
  // A valid map from here on, so a failure in this round has to come from the layer or the
  // context.
  args.map = live;
  args.layer = live.newLayer("removed");
  // The layer leaves the map, but args keeps the old handle, which is now stale for a map that
  // still exists.
  CVRemoveLayer(live, args.layer, nullptr, nullptr);
  // Exists just to get a context that can be freed independently of the map's own, which is needed
  // again for the drawing at the end.
  ZephBitmap bitmap = zeph_bitmap_create(4, 4, ZEPH_BITMAP_TRUE_COLOUR);
  args.context = zeph_context_create(bitmap);
  // Freed before the bitmap that it draws on; args.context goes on holding the freed handle.
  zeph_context_free(args.context);
  zeph_bitmap_free(bitmap);
  // Any of the two bits is enough. Rows that take the map alone are left out because this map is
  // valid: CVDestroyMap, for one, would succeed and take away the map that the checks below still
  // need.
  EXPECT_THAT(sweep(args, [](const Export& e) { return (e.takes & (L | C)) != 0; }), testing::IsEmpty());

  // The map kept none of them.
  const ZephLayer kept = live.newLayer("kept");
  // A fresh layer with one box gives the map something to select and draw after all the refused
  // calls.
  live.add(kept, live.box({-10, -10, 10, 10}, 0x0000FF));
  live.show({-20, -20, 20, 20});
  // Uses the new layer's row 1, so the selection is exercised with a valid layer after the sweep
  // offered it a removed one.
  CVAddToSelection(live, kept, 1);
  live.draw();
  // The box covers the middle of the view, so its own colour there shows that the map still draws,
  // and does so on its own context.
  EXPECT_EQ(live.pixelAt({0, 0}), 0x0000FFU);
  // Adding, selecting and drawing with valid handles must leave no message behind.
  EXPECT_EQ(live.takeErrors(), "");
}

// Runs two rounds with handles that were never valid for the call, as opposed to handles that have
// expired. In the first the map is real while the layer and the context do not belong to it; in
// the second the roles are reversed.
TEST(Sweep, ForeignHandles) {
  Args args;
  args.nullPointers = false;
  HostMap live, other;
  // Ordinary zeroed memory of this test, 64 units long and fully aligned. Its address can be
  // turned into a handle, and reading through it gives zeros, so an export has to notice for
  // itself that the library did not create the object.
  std::array<std::max_align_t, 64> stranger{};

  // The layer of another map, and a context that the library never made.
  args.map = live;
  // A living layer, and valid by itself. What is wrong is its pairing with the map, so an export
  // has to check that the layer belongs to the map and not merely that it exists.
  args.layer = other.newLayer("other");
  // The cast just relabels the address; no context is ever constructed there.
  args.context = reinterpret_cast<ZephContext>(stranger.data());
  // Chooses the rows with a context, or with both a map and a layer. For the second part both bits
  // must be set, hence the comparison with M | L, which is 3: CVMoveLayer qualifies, CVGetObjType
  // does not. A row that takes just a layer gets a valid one here, and a row that takes just a map
  // a valid map, so neither would have a reason to fail.
  EXPECT_THAT(sweep(args, [](const Export& e) { return (e.takes & C) != 0 || (e.takes & (M | L)) == (M | L); }),
              testing::IsEmpty());

  // A map that the library never made, with the layer and context of a real one.
  args.map = reinterpret_cast<ZephMap>(stranger.data());
  // Real, like the context after it, so that the map is the one bad handle of this round and no
  // failure can be put down to another.
  args.layer = live.newLayer("live");
  args.context = live.context();
  // Restricted to rows with the map bit. zeph_context_free takes a context alone and would
  // succeed, freeing the context that the living map still uses.
  EXPECT_THAT(sweep(args, [](const Export& e) { return (e.takes & M) != 0; }), testing::IsEmpty());
}

}  // namespace
}  // namespace zeph::test
