// Writes a small ZIP archive of named texts for the loading tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

// True when the archive was written.
bool writeZipFixture(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files);
