/*
 * Collects the replacements and removals for one table as a list of swaps and carries them out in
 * a single call. An entry with a staged file replaces its target, and one without stands for a
 * removal. Files are staged first, then removeLeftovers adds the removals, and commit comes last.
 */
#include "tables/lifecycle/staged_files.h"

#include <algorithm>

#include "frame/errors.h"
#include "frame/files/path.h"
#include "messages/data_files.h"
#include "messages/files.h"

namespace zeph {
namespace {

// Tries to open the file for reading, without waiting, and lets go of it at once. Failure to open
// for whatever reason counts as busy; an absent file does not.
bool isBusy(const std::string& path) {
  if (!path_FileExists(path)) return false;
  const File file = file_Register(path, FileType::Any);
  const NoBusyRetry atOnce;
  return !OpenFile(file, FileMode::Read);
}

}  // namespace

std::string StagedTableFiles::pathOf(FileType type) const {
  return type == FileType::Table ? definitionPath_ : path_Resolve(path_ApplyTypeExtension(definitionPath_, type));
}

// Keeps the registration in `owned_`, so that the handle in the swap stays good until the commit.
// Returns None after reporting a path that is registered already, and adds no swap then.
FileHandle StagedTableFiles::addTarget(std::string_view path) {
  if (file_FindRegistered(path, FileType::Any) != FileHandle::None) {
    err_Push(Severity::Error, msg::FileAlreadyRegistered, path_SplitName(path).name);
    return FileHandle::None;
  }
  const FileHandle target = owned_.emplace_back(file_Register(path, FileType::Any));
  swaps_.push_back({.target = target});
  return target;
}

File StagedTableFiles::stage(std::string_view path) {
  const FileHandle target = addTarget(path);
  if (target == FileHandle::None) return {};
  File staged = file_RegisterStaged(target);
  // addTarget has just appended the entry, so back() is the one for this path.
  swaps_.back().staged = staged;
  return staged;
}

bool StagedTableFiles::copy(FileHandle source, FileType type) {
  File staged = stage(pathOf(type));
  return staged && file_Copy(source, owned_.emplace_back(std::move(staged)));
}

bool StagedTableFiles::removeLeftovers(FileType kept) {
  if (isBusy(pathOf(FileType::PendingData)) || isBusy(pathOf(FileType::LinkedData))) {
    return fail(msg::DataFileNotCreated);
  }
  // The default for `kept` matches none of these types, so nothing is spared by it.
  for (const FileType type : {FileType::LinkedData, FileType::LinkedIndex, FileType::LinkedMap, FileType::Map,
                              FileType::ObjectPositions, FileType::AccessRowIds, FileType::Index}) {
    const std::string path = pathOf(type);
    const bool staged = std::ranges::any_of(swaps_, [&](const FileSwap& s) { return file_GetPath(s.target) == path; });
    if (type != kept && !staged && path_FileExists(path) && addTarget(path) == FileHandle::None) return false;
  }
  return true;
}

bool StagedTableFiles::checkTargets() const {
  const NoBusyRetry atOnce;
  return std::ranges::all_of(swaps_, [](const FileSwap& swap) {
    return !path_FileExists(file_GetPath(swap.target)) || OpenFile(swap.target, FileMode::ReadWrite);
  });
}

// Every swap goes to file_SwapIn in one call, so the files change together.
bool StagedTableFiles::commit() {
  const NoBusyRetry atOnce;
  return file_SwapIn(swaps_);
}

}  // namespace zeph
