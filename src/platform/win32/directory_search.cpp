/*
 * Walks the entries matching a wildcard pattern, one per call to next. The constructor already
 * fetches the first entry and marks it pending, so the first next hands it out without calling
 * FindNextFileW, and later calls fetch one more each. A pattern that fails GBK conversion or
 * matches nothing gives a search whose next returns false at once.
 */
#include "platform/directory_search.h"

#include <windows.h>

#include "platform/win32/gbk_conversion.h"
#include "platform/win32/unique_handle.h"

struct DirectorySearch::State {
  UniqueFindHandle handle;
  WIN32_FIND_DATAW data{};
  bool pending = false;  // data holds an entry not yet handed out
};

DirectorySearch::DirectorySearch(const Text& pattern) : state_(std::make_unique<State>()) {
  const std::wstring wide = gbk_to_wide(pattern);
  if (wide.empty()) return;
  state_->handle.reset(FindFirstFileW(wide.c_str(), &state_->data));
  state_->pending = state_->handle.is_valid();
}

DirectorySearch::~DirectorySearch() = default;

bool DirectorySearch::next(DirectoryEntry& entry) {
  if (!state_->handle.is_valid()) return false;
  if (!state_->pending && !FindNextFileW(state_->handle.get(), &state_->data)) return false;
  state_->pending = false;
  entry.name = wide_to_gbk(state_->data.cFileName);
  entry.is_directory = (state_->data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  entry.is_link = (state_->data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  return true;
}
