/*
 * Offers the custom symbol and line style functions to the host, with each call run inside
 * `guarded`.
 */
#include "zeph/styles.h"

#include "api/guard.h"
#include "display/styles/lines/line_styles.h"
#include "display/styles/symbols/custom_symbols.h"
#include "frame/text/strings.h"

using namespace zeph;

namespace {

// The loaders return nothing, so true says just that the loader ran to its end.
ZephBool load(void (*loader)()) {
  return guarded([&] {
    loader();
    return true;
  });
}

}  // namespace

ZephBool CVLoadCustomSymbols() { return load(sym_LoadAll); }

ZephBool CVReloadCustomSymbols() { return load(sym_ReloadAll); }

ZephBool CVRefreshCustomSymbols() { return load(sym_RefreshFromFolder); }

void CVUnloadCustomSymbols() { guarded(sym_FreeAll); }

int16_t CVGetCustomSymbolCount() { return static_cast<int16_t>(guarded(sym_GetCount)); }

void CVGetCustomSymbolName(int16_t index, char* buffer, int16_t size) {
  // With a null buffer or a size below 1 no lookup is made and nothing is written.
  if (buffer && size > 0) guarded([&] { str_CopyN(buffer, sym_GetSymbolName(index), size); });
}

int16_t CVGetLineStyleCount() { return static_cast<int16_t>(guarded(lsty_StyleCount)); }

ZephBool CVCanInterleavePen(int32_t style) {
  // Only the low eight bits of `style` count, so 258 asks about style 2.
  return guarded([&] { return lsty_CanInterleave(static_cast<uint8_t>(style)); });
}
