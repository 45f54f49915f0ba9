// The show's data.zip copied, with one item replaced: the archive an edit of
// the assets would give the preview.
#pragma once
#include <cstddef>
#include <string>

// Writes data.zip of the build (VV_BIN_DIR) to `archive` with `item` holding
// `size` bytes from `bytes` (added when it was not there). True on success.
bool copyDataZipWithItem(const std::string& archive, const char* item, const void* bytes, size_t size);
