/*
 * Routes pushed messages to the selected store, or to the default store while none is selected,
 * and counts them. A store keeps entries and argument bytes in fixed arrays, merges repeats by
 * message number and, once either array has overflowed, drops new messages until it is cleared.
 * Formatting waits until the text is asked for, so a push only copies the arguments.
 */
#include "frame/errors.h"

#include <algorithm>

#include "frame/error_store.h"
#include "frame/text/strings.h"
#include "messages/runtime.h"
#include "platform/system/log.h"

namespace zeph {
namespace {

constexpr Message kMarker{-1};
constexpr std::size_t kMaxEntryText = 254;

struct ErrorState {
  ErrorStore* current = nullptr;  // Null for the default store.
  std::uint64_t pushCount = 0;
  ErrorStore defaultStore;
};

// Constant initialisation makes the default store usable even while other static objects are still
// being constructed.
constinit ErrorState errors;

}  // namespace

ErrorStore::~ErrorStore() {
  if (errors.current == this) errors.current = nullptr;
}

std::size_t ErrorStore::find(Message message) const {
  std::size_t index = 0;
  while (index < count_ && entries_[index].message != message) ++index;
  return index;
}

std::string_view ErrorStore::keep(std::string_view argument) {
  const std::size_t room = kArgumentBytes - argumentsUsed_;
  // What does not fit is cut: with 10 bytes left, a 25-byte argument keeps its first 10.
  if (argument.size() > room) overflow_ = true;
  char* const start = arguments_.data() + argumentsUsed_;
  const std::size_t length = argument.copy(start, room);
  argumentsUsed_ += length;
  return {start, length};
}

void ErrorStore::push(Severity severity, Message message, std::string_view arg0, std::string_view arg1) noexcept {
  if (const std::size_t index = find(message); index != count_) {
    entries_[index].severity = std::max(entries_[index].severity, severity);
    return;
  }
  // Tested before the arguments are kept, so an entry whose own argument is cut still goes in; new
  // ones after it do not.
  if (count_ == kMaxEntries) overflow_ = true;
  if (!overflow_) entries_[count_++] = {severity, message, keep(arg0), keep(arg1)};
}

void ErrorStore::pushMarker() noexcept {
  // A second marker merges into the first, so the text keeps ending at the earliest one.
  if (count_ > 0) push(Severity::Marker, kMarker, {}, {});
}

void ErrorStore::clear() noexcept {
  count_ = 0;
  argumentsUsed_ = 0;
  overflow_ = false;
}

bool ErrorStore::hasText() const { return count_ > 0 && entries_[0].message != kMarker; }

std::string ErrorStore::text(std::size_t limit) const {
  std::string text;
  bool incomplete = overflow_;
  for (std::size_t i = 0; i < count_ && entries_[i].message != kMarker; ++i) {
    const Entry& entry = entries_[i];
    std::string line(str_Truncate(res_Format(entry.message, entry.arg0, entry.arg1), kMaxEntryText));
    if (text.size() + line.size() + 1 > limit) {
      incomplete = true;
      break;
    }
    if (line.ends_with('\n')) line.pop_back();
    text += line + ' ';
  }
  if (!incomplete) return text;

  // The notice always ends the text, over the messages if need be.
  std::string_view notice = res_GetString(msg::TooManyErrors);
  // With a limit of 10 and a notice of 25 bytes, its last 10 remain and no message does. This also
  // keeps the subtraction below from wrapping.
  if (notice.size() > limit) notice.remove_prefix(notice.size() - limit);
  text.resize(std::min(text.size(), limit - notice.size()));
  return text += notice;
}

void err_SelectStore(ErrorStore* store) noexcept { errors.current = store; }

ErrorStore& err_CurrentStore() noexcept { return errors.current ? *errors.current : errors.defaultStore; }

DiscardErrors::DiscardErrors() : previous_(err_CurrentStore()), pushCount_(errors.pushCount) {
  err_SelectStore(&scratch_);
}

DiscardErrors::~DiscardErrors() {
  // Must come before scratch_ is destroyed, whose destructor would otherwise select the default
  // store.
  err_SelectStore(&previous_);
  // Callers that compare err_PushCount() before and after thus see no failure.
  errors.pushCount = pushCount_;
}

void err_Push(Severity severity, Message message, std::string_view arg0, std::string_view arg1) noexcept {
  ++errors.pushCount;
  err_CurrentStore().push(severity, message, arg0, arg1);
}

void err_PushMarker() { err_CurrentStore().pushMarker(); }

void err_Clear() { err_CurrentStore().clear(); }

int err_GetCount() { return err_CurrentStore().count(); }

bool err_Holds(Message message) { return err_CurrentStore().holds(message); }

std::uint64_t err_PushCount() { return errors.pushCount; }

std::string err_GetText(std::size_t limit) { return err_CurrentStore().text(limit); }

bool err_HasText() { return err_CurrentStore().hasText(); }

void err_FlushToDebug() {
  if (log_DebugEnabled() && err_HasText()) log_Debug(err_GetText());
  err_Clear();
}

void err_MessageBox(std::string_view text, std::string_view caption) { log_Alert(caption, text); }

}  // namespace zeph
