#pragma once
// Making a folder of a scenario unwritable, the way a full or read-only disk would be, and
// writable again before the run's files are removed. Permission bits do not stop root, so as
// root the folder is also made immutable where the file system allows it.

#include <filesystem>
#include <stdexcept>

namespace pm::app::sim {

// The machine cannot make a folder unwritable for this process: the scenario is skipped.
class Skipped : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws Skipped when the folder still takes a new file afterwards.
void makeReadOnly(const std::filesystem::path& folder);
// Undoes makeReadOnly; errors are ignored (the folder may be gone).
void makeWritable(const std::filesystem::path& folder) noexcept;

}  // namespace pm::app::sim
