/*
 * Swaps one shared callback in and out; while it is null, a poll answers false without calling
 * anything.
 */
#include "frame/cancel.h"

#include <utility>

namespace zeph {
namespace {

ZephCancelCallback activeCallback = nullptr;

}  // namespace

ZephCancelCallback map_SetActiveCancelCallback(ZephCancelCallback callback) {
  return std::exchange(activeCallback, callback);
}

bool map_PollCancel() { return activeCallback && activeCallback(ZEPH_CANCEL_DRAWING) != 0; }

}  // namespace zeph
