#include "platform/desktop/reminder_state.hpp"

#include <algorithm>
#include <cstdlib>

#include "core/file_io.hpp"
#include "platform/desktop/folder_key.hpp"

namespace pm::platform::desktop {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "reminders-";
constexpr const char* kSuffix = ".json";
// The schedule holds the app's one reminder and its channel: a few hundred bytes. A file of
// thousands of reminders is not one this app wrote.
constexpr std::size_t kLargestSchedule = 256u << 10;

bool isScheduleName(const std::string& name) {
    const std::string prefix = kPrefix;
    const std::string suffix = kSuffix;
    if (name.size() != prefix.size() + 16 + suffix.size()) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (std::size_t i = prefix.size(); i < prefix.size() + 16; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

fs::path reminderStateFolder() {
    fs::path base;
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        base = state;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = fs::path(home) / ".local" / "state";
    else
        base = fs::temp_directory_path();
    return base / "pressmark";
}

fs::path reminderStateFile(const fs::path& stateFolder, const fs::path& dataRoot) {
    return stateFolder / (kPrefix + folderKey(dataRoot) + kSuffix);
}

std::vector<fs::path> reminderStateFiles(const fs::path& stateFolder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(stateFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isScheduleName(it->path().filename().string())) continue;
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::regular)
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

ScheduleFile::ScheduleFile(fs::path file) : file_(std::move(file)) {}

ScheduleFile::~ScheduleFile() = default;

ReminderSchedule ScheduleFile::read(const fs::path& file, std::string* problem) {
    std::error_code ec;
    const auto status = fs::symlink_status(file, ec);
    if (ec || status.type() == fs::file_type::not_found) return {};
    try {
        // Read only a regular file: a FIFO would hold the reader until someone writes.
        if (status.type() != fs::file_type::regular) throw std::runtime_error("not a regular file");
        return ReminderSchedule::fromJson(core::readAllText(file, kLargestSchedule));
    } catch (const std::exception& e) {
        if (problem) *problem = e.what();
        return {};
    }
}

ScheduleFile::Result ScheduleFile::update(const std::function<bool(ReminderSchedule&)>& change) {
    Result result;
    // Without a lock (a folder that cannot be made, a damaged lock file) the change is still made
    // and kept: a reminder shown twice is better than one never shown.
    std::unique_ptr<ScopedFileLock> held;
    try {
        if (!lock_) {
            core::createPrivateFolders(file_.parent_path());
            lock_ = std::make_unique<FileLock>(fs::path(file_.string() + ".lock"));
        }
        held = std::make_unique<ScopedFileLock>(*lock_);
    } catch (const std::exception& e) {
        result.writeProblem = e.what();
    }
    result.schedule = read(file_, &result.readProblem);
    if (!change(result.schedule)) return result;
    try {
        core::createPrivateFolders(file_.parent_path());
        core::writeAllTextAtomic(file_, result.schedule.toJson());
    } catch (const std::exception& e) {
        result.writeProblem = e.what();
    }
    return result;
}

}  // namespace pm::platform::desktop
