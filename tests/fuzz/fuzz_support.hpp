#pragma once
// Shared by the fuzz targets: a per-process scratch folder, and a check that aborts with a
// message, so that libFuzzer keeps the input that broke a property.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace pm::fuzz {

// Files are written through the real writers, which flush to disk: in memory (/dev/shm) that
// costs nothing, so the targets run hundreds of times faster there.
inline std::filesystem::path scratchBase() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// PRESSMARK_FUZZ_SCRATCH names the folder when the caller removes it afterwards: libFuzzer ends
// some runs without calling the exit handlers.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        const char* given = std::getenv("PRESSMARK_FUZZ_SCRATCH");
        auto p = given && *given ? std::filesystem::path(given)
                                 : scratchBase() / ("pressmark-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratch(), ignored);
        });
        return p;
    }();
    return folder;
}

[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

inline void require(bool holds, const char* what) {
    if (!holds) broken(what);
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace pm::fuzz
