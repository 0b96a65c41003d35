/*
 * Keeps a login entry in step with the saved reminder schedules, and can start the background
 * reminders mode directly. sync() looks at what is at the entry path, asks anyReminderPending()
 * whether a schedule still needs it, then writes, removes or leaves the entry. The text comes from
 * entryText(), which passes the program path through execQuoted(); the marker line in it is how a
 * later sync() recognises the entry. startReminderMode() uses none of this and spawns the program
 * itself.
 */
#include "platform/desktop/reminder_autostart.hpp"

#include <fcntl.h>
#include <spawn.h>

#include <cstdlib>
#include <cstring>

#include "core/file_io.hpp"
#include "platform/desktop/reminder_state.hpp"

namespace pm::platform::desktop {

namespace fs = std::filesystem;

namespace {
// Marks the entry as this program's own, so removing it never takes away someone else's file.
constexpr const char* kMarker = "X-Pressmark-Reminders=true";
constexpr std::size_t kLargestEntry = 64 << 10;
}  // namespace

bool anyReminderPending(const fs::path& stateFolder) {
    for (const auto& file : reminderStateFiles(stateFolder)) {
        const ReminderSchedule s = ScheduleFile::read(file);
        if (s.reminders.empty()) continue;
        std::error_code ec;
        // A schedule with no data folder recorded counts as pending. The error_code form makes a
        // folder that cannot be checked count as gone instead of throwing.
        if (s.dataRoot.empty() || fs::is_directory(s.dataRoot, ec)) return true;
    }
    return false;
}

std::string execQuoted(const std::string& program) {
    // Inside the quotes " ` $ \ take a backslash; the desktop entry's own string escaping then
    // doubles every backslash, and % is the format's field code.
    std::string quoted = "\"";
    // For example, a$b comes out as a, two backslashes, $b; one backslash comes out as four; 50%
    // comes out as 50%%.
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$') {
            quoted += "\\\\";
            quoted += c;
        } else if (c == '\\') {
            quoted += "\\\\\\\\";
        } else if (c == '%') {
            quoted += "%%";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

ReminderAutostart::ReminderAutostart(fs::path entry, fs::path program)
    : entry_(std::move(entry)), program_(std::move(program)) {}

fs::path ReminderAutostart::defaultEntry() {
    fs::path config;
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory specification asks.
    if (const char* c = std::getenv("XDG_CONFIG_HOME"); c && *c == '/')
        config = c;
    else if (const char* home = std::getenv("HOME"); home && *home)
        config = fs::path(home) / ".config";
    else
        config = fs::temp_directory_path();
    return config / "autostart" / "org.pressmark.Pressmark.Reminders.desktop";
}

std::string ReminderAutostart::entryText() const {
    return std::string(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Pressmark reminders\n"
               "Comment=Shows Pressmark's push-up reminders while Pressmark is closed\n"
               "Exec=") +
           execQuoted(program_.string()) +
           " --reminders\n"
           "Icon=org.pressmark.Pressmark\n"
           "Terminal=false\n"
           "NoDisplay=true\n"
           "X-GNOME-Autostart-enabled=true\n" +
           kMarker + "\n";
}

ReminderAutostart::Outcome ReminderAutostart::sync(const fs::path& stateFolder) const {
    Outcome out;
    std::error_code ec;
    // symlink_status does not follow links, so a symbolic link here is present but not a regular
    // file, never counts as ours and is left alone.
    const auto status = fs::symlink_status(entry_, ec);
    const bool present = !ec && status.type() != fs::file_type::not_found;
    std::string current;
    bool ours = false;
    if (present && status.type() == fs::file_type::regular) {
        try {
            current = core::readAllText(entry_, kLargestEntry);
            ours = current.find(kMarker) != std::string::npos;
        } catch (const std::exception&) {
            // An entry that cannot be read counts as someone else's, so it is neither overwritten
            // nor removed.
            ours = false;
        }
    }
    try {
        if (anyReminderPending(stateFolder)) {
            const std::string text = entryText();
            if (present && !ours) {
                out.problem = entry_.string() + " is not Pressmark's own; it is left as it is";
            } else if (current != text) {
                // With no entry, current is empty and differs from the text, so one is written. An
                // identical entry is not touched and the change stays None, while a new program
                // path alters the Exec line and so rewrites it.
                fs::create_directories(entry_.parent_path());
                core::writeAllTextAtomic(entry_, text);
                out.change = Change::Installed;
            }
        } else if (present && ours) {
            fs::remove(entry_);
            out.change = Change::Removed;
        }
    } catch (const std::exception& e) {
        out.problem = e.what();
    }
    return out;
}

std::string startReminderMode(const fs::path& program) {
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&files);
    posix_spawnattr_init(&attributes);
    for (const int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    const std::string path = program.string();
    std::string flag = "--reminders";
    char* argv[] = {const_cast<char*>(path.c_str()), flag.data(), nullptr};
    pid_t child = 0;
    const int rc = posix_spawn(&child, path.c_str(), &files, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so rc is what strerror gets, not errno.
    return rc == 0 ? std::string() : std::string(std::strerror(rc));
}

}  // namespace pm::platform::desktop
