// Bringing the library up and down, and wiring the lower layers to the higher ones that serve them.
#include "api/attach.h"

#include "api/guard.h"
#include "csys/nadcon.h"
#include "csys/pool.h"
#include "display/map/map_list.h"
#include "display/styles/brush_patterns.h"
#include "display/styles/lines/line_styles.h"
#include "display/styles/symbols/custom_symbols.h"
#include "frame/errors.h"
#include "frame/files/file.h"
#include "frame/libraries.h"
#include "frame/styles/default_styles.h"
#include "frame/text/collation.h"
#include "geodata/drilldown/drilldown.h"
#include "geodata/handles.h"
#include "server/driver/drivers.h"
#include "server/table/table_hooks.h"
#include "tables/access/access_storage.h"
#include "tables/memory/memory_storages.h"
#include "tables/registry/registry.h"

namespace zeph {
namespace {

enum class State { Untouched, Attached, Unusable };

State state = State::Untouched;

bool dll_Attach() {
  if (!res_Load()) return false;
  if (!gdi_LoadPatternBitmaps()) return false;
  file_Startup();
  lsty_Load();
  if (!csys_RegisterDefaultPooled()) return false;
  if (!cs_Setup()) return false;
  if (!sty_BuildDefaults()) return false;
  dat_RegisterStorage(DataFileKind::Memory, [] { return mtab_OpenRows(); });
  dat_RegisterStorage(DataFileKind::Access, dao_NewStorage);
  tab_ConnectExpressions();
  rtab_RegisterWithTables();
  drill_RegisterWithTables();

  return true;
}

// Frees only what exists, so it is safe after an attach that stopped part-way.
void dll_Detach() {
  nadcon_Free();
  map_DestroyAll();  // Before the tables that their layers hold.
  geo_CloseAll();
  tab_CloseAll();
  file_Shutdown();  // After everything that owns a file.
  srv_UnloadDrivers();
  err_FlushToDebug();

  lsty_FreeAll();
  sym_FreeAll();
  csys_FreePool();
  res_Unload();
}

// Made after all state at namespace scope, and so destroyed before it.
struct DetachAtUnload {
  ~DetachAtUnload() {
    state = State::Unusable;
    try {
      dll_Detach();
    } catch (...) {
      reportCurrentException();
    }
  }
};

}  // namespace

bool dll_EnsureAttached() {
  if (state == State::Untouched) {
    state = State::Unusable;
    static const DetachAtUnload detach;
    if (dll_Attach()) state = State::Attached;
  }
  return state == State::Attached;
}

}  // namespace zeph
