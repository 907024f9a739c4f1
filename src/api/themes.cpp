/*
 * Computes, creates, changes, reads and checks themes through a record that the host owns.
 * `withRecord` copies the record in, runs the work on the copy and copies it back, while the
 * validators check a copy that is then dropped. `changeTheme` builds on `withRecord` and adds the
 * rule that the layer must be a theme. `CVModifyIndRanges` and `CVGetDefaultStyleSet` take no
 * theme record and do without that path.
 */
#include "zeph/themes.h"

#include <cstring>

#include "api/arguments.h"
#include "api/map_guard.h"
#include "themes/entries/styles.h"
#include "themes/record/fields.h"
#include "themes/record/theme_record.h"
#include "themes/theme_layer.h"

using namespace zeph;

namespace {

std::unique_ptr<ThemeRecord> alignedCopyOf(const ZephThemeRecord& record) {
  return std::make_unique<ThemeRecord>(ThemeRecord{record});
}

// Whatever `work` writes reaches the host, even when it then fails.
template <class Work>
ZephBool withRecord(ZephMap map, ZephLayer handle, MapSetup setup, ZephThemeRecord* record, Work work) {
  return guardedLayer(map, handle, setup, [&](Layer& layer) {
    if (!given(record, "theme record")) return false;
    const auto copy = alignedCopyOf(*record);
    // `work` gets the copy, not the host's memory. Fields it leaves alone go back with the values
    // they came with. An exception thrown by it would skip the write back.
    const bool done = work(layer, *copy);
    *record = *copy;
    return done;
  });
}

ZephBool changeTheme(ZephMap map, ZephLayer handle, ZephThemeRecord* record,
                     bool (*change)(Layer&, Theme, ThemeRecord&)) {
  return withRecord(map, handle, MapSetup::StoreAndResolution, record, [&](Layer& layer, ThemeRecord& copy) {
    // When the layer is not a theme, `change` is not called and the record goes back with its old
    // values.
    const Theme* theme = thm_RequireTheme(layer);
    return theme && change(layer, *theme, copy);
  });
}

ZephBool validate(const ZephThemeRecord* record, std::uint32_t mask,
                  bool (*isValid)(const ThemeRecord&, std::uint32_t)) {
  // A null record counts as invalid. Masks of 8 bits arrive here widened to 32, so one helper
  // serves both widths.
  return guarded([&] { return record && isValid(*alignedCopyOf(*record), mask); });
}

}  // namespace

ZephBool CVComputeThemeInfo(ZephMap map, ZephLayer base, ZephThemeRecord* record) {
  // The work is done on the base layer, so no theme is asked for here.
  return withRecord(map, base, MapSetup::StoreAndResolution, record, api_ComputeTheme);
}

ZephBool CVCreateTheme(ZephMap map, ZephLayer base, ZephThemeRecord* record, ZephLayer* theme) {
  return withRecord(map, base, MapSetup::StoreAndResolution, record, [&](Layer& layer, ThemeRecord& copy) {
    const Layer* created = api_CreateTheme(layer, copy);
    // `theme` may be null when the host does not want the handle. It is not written after a
    // failure.
    if (created && theme) *theme = created->handle;
    return created != nullptr;
  });
}

ZephBool CVSetThemeInfo(ZephMap map, ZephLayer theme, ZephThemeRecord* record) {
  return changeTheme(map, theme, record, api_ChangeTheme);
}

ZephBool CVRecalcThemeRanges(ZephMap map, ZephLayer theme, ZephThemeRecord* record) {
  return changeTheme(map, theme, record, api_RecalculateTheme);
}

ZephBool CVGetThemeInfoByMask(ZephMap map, ZephLayer theme, uint8_t mask, ZephThemeRecord* record) {
  return withRecord(map, theme, MapSetup::Resolution, record, [&](Layer& layer, ThemeRecord& copy) {
    Theme* own = thm_RequireTheme(layer);
    return own && api_ReadTheme(layer.map, *own, mask, copy);
  });
}

ZephBool CVModifyIndRanges(ZephMap /*map*/, ZephLayer theme, int16_t /*oldLastEntry*/, int16_t newLastEntry) {
  return guarded([&] {
    // The layer is found by its handle alone; the map and the old last entry play no part.
    const Layer* layer = layer_Find(theme);
    Theme* own = layer ? thm_RequireTheme(*layer) : nullptr;
    return own && api_SetLastEntry(*own, newLastEntry);
  });
}

ZephBool CVGetDefaultStyleSet(ZephStyleSet* set, int16_t entry) {
  guarded([&] {
    if (!set) return;
    // It may lie within a packed theme record.
    ZephStyleSet aligned;
    // Copied as bytes through `void*`, since access to a misaligned object through its own type is
    // undefined. Taking the host's values first also means that fields not set below go back
    // unchanged.
    std::memcpy(&aligned, static_cast<const void*>(set), sizeof aligned);
    aligned.rowCount = 0;
    aligned.low = aligned.high = 0;
    api_PutEntryStyles(aligned, thm_DefaultItemStyles(entry, Palette::Colours));
    std::memcpy(static_cast<void*>(set), &aligned, sizeof aligned);
  });
  return 0;
}

ZephBool CVValidateRangeTheme(const ZephThemeRecord* record, uint8_t mask) {
  return validate(record, mask, api_IsValidRangeTheme);
}

ZephBool CVValidateBarTheme(const ZephThemeRecord* record, uint32_t mask) {
  return validate(record, mask, api_IsValidBarTheme);
}

ZephBool CVValidatePieTheme(const ZephThemeRecord* record, uint32_t mask) {
  return validate(record, mask, api_IsValidPieTheme);
}

ZephBool CVValidateSymbolTheme(const ZephThemeRecord* record, uint8_t mask) {
  return validate(record, mask, api_IsValidSymbolTheme);
}

ZephBool CVValidateDotTheme(const ZephThemeRecord* record, uint8_t mask) {
  return validate(record, mask, api_IsValidDotTheme);
}
