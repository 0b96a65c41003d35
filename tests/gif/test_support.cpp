/*
 * Runs the GIF writer's private block writers against memory and supplies the fixtures and random
 * test data for the GIF tests. Each block writer goes through one helper that hands it an
 * in-memory output and returns the bytes it produced. The temporary-folder fixture creates a
 * folder before a test and removes it afterwards, going back to the earlier working directory
 * first. The data helpers build on each other: a palette and a list of indices are drawn from the
 * caller's generator, then combined into pixels or loaded into a writer.
 */
#include "test_support.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace pm::gif {

namespace {
// Runs write on an output over a string stream and returns what arrived there. Copying char to an
// unsigned byte keeps the bit pattern, so a char of -1 comes back as 255.
template <typename Write>
GIFMakerTestAccess::Bytes capture(Write&& write) {
    std::ostringstream stream(std::ios::binary);
    GifOutput output(stream, "memory");
    write(output);
    const std::string text = stream.str();
    return {text.begin(), text.end()};
}
}  // namespace

using Bytes = GIFMakerTestAccess::Bytes;

// The private call sits in a lambda inside this member, because a lambda shares the access rights
// of its enclosing function; capture itself could not make the call.
Bytes GIFMakerTestAccess::header(const GIFMaker& writer) {
    return capture([&](GifOutput& out) { writer.WriteHeader(out); });
}
Bytes GIFMakerTestAccess::screenDescriptor(const GIFMaker& writer) {
    return capture([&](GifOutput& out) { writer.WriteLogicalScreenDescriptor(out); });
}
Bytes GIFMakerTestAccess::globalColorTable(const GIFMaker& writer) {
    return capture([&](GifOutput& out) { writer.WriteGlobalColorTable(out); });
}
Bytes GIFMakerTestAccess::applicationExtension(const GIFMaker& writer, bool repeat) {
    return capture([&](GifOutput& out) { writer.WriteApplicationExtension(out, repeat); });
}
Bytes GIFMakerTestAccess::graphicControl(const GIFMaker& writer, std::uint16_t delay) {
    return capture([&](GifOutput& out) { writer.WriteGraphicControlExtension(out, delay); });
}
Bytes GIFMakerTestAccess::imageDescriptor(const GIFMaker& writer, const Frame& frame) {
    return capture([&](GifOutput& out) { writer.WriteImageDescriptor(out, frame); });
}
Bytes GIFMakerTestAccess::imageDataFromBytes(const GIFMaker& writer,
                                             std::span<const std::uint8_t> bytes) {
    return capture([&](GifOutput& out) { writer.writeImageDataBytes(out, bytes); });
}
Bytes GIFMakerTestAccess::imageDataFromText(const GIFMaker& writer, const std::string& text) {
    return capture([&](GifOutput& out) { writer.WriteLZWEncodedImageData(out, text); });
}

}  // namespace pm::gif

namespace pm::gif::test {

void TempDirTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Names of parameterised tests contain slashes, which would otherwise turn the folder name
    // into nested folders.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '\\'; }, '_');
    // The random suffix keeps test processes running the same test at once out of each other's
    // folder.
    std::random_device seed;
    dir_ = std::filesystem::temp_directory_path() /
           ("pressmark_gif_" + name + "_" + std::to_string(seed()));
    // Clears a leftover folder of the same name, so the test starts empty; a folder that does not
    // exist is no error here.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
}

void TempDirTest::TearDown() {
    // Leave the folder before deleting it: some systems refuse to remove a current directory, and
    // others would leave the process in one that no longer exists.
    if (previousWorkingDir_) std::filesystem::current_path(*previousWorkingDir_);
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TempDirTest::enterDir() {
    // Only the first call records the old directory; a second one would otherwise record dir_
    // itself, and TearDown would return to the folder it is about to delete.
    if (!previousWorkingDir_) previousWorkingDir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
}

// A file that cannot be opened marks the test as failed but does not stop it; the caller then gets
// an empty vector.
Bytes readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) ADD_FAILURE() << "cannot read " << path;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Draws colours and drops repeats until count are found. There are 256^3 = 16777216 colours, so a
// larger count would never finish. The search is linear, which suits palettes of GIF size.
std::vector<Pixel> randomPalette(std::size_t count, std::mt19937& random) {
    std::vector<Pixel> palette;
    // The distribution is over unsigned because the standard does not allow 8-bit types here.
    std::uniform_int_distribution<unsigned> byte(0, 255);
    while (palette.size() < count) {
        const Pixel pixel{static_cast<std::uint8_t>(byte(random)),
                          static_cast<std::uint8_t>(byte(random)),
                          static_cast<std::uint8_t>(byte(random))};
        if (std::find(palette.begin(), palette.end(), pixel) == palette.end()) {
            palette.push_back(pixel);
        }
    }
    return palette;
}

const char* patternName(Pattern pattern) {
    switch (pattern) {
        case Pattern::Noise:
            return "noise";
        case Pattern::Runs:
            return "runs";
        case Pattern::Flat:
            return "flat";
        case Pattern::Mixed:
            return "mixed";
    }
    // Reached only for a value that is none of the enumerators.
    return "?";
}

std::vector<std::uint32_t> randomIndices(std::size_t count, std::uint32_t colours, Pattern pattern,
                                         std::mt19937& random) {
    // colours must be at least 1: at 0 the subtraction wraps round to the largest 32-bit value.
    std::uniform_int_distribution<std::uint32_t> colour(0, colours - 1);
    std::vector<std::uint32_t> indices;
    indices.reserve(count);
    // Drawn for every pattern, so it uses up generator output even where the value is not needed.
    const std::uint32_t flat = colour(random);
    while (indices.size() < count) {
        switch (pattern) {
            case Pattern::Noise:
                indices.push_back(colour(random));
                break;
            case Pattern::Flat:
                indices.push_back(flat);
                break;
            case Pattern::Runs: {
                const std::size_t run = std::uniform_int_distribution<std::size_t>(1, 60)(random);
                // The last run is cut to fit: with 80 of 100 indices written, a run of 60 adds
                // only 20.
                indices.insert(indices.end(), std::min(run, count - indices.size()),
                               colour(random));
                break;
            }
            case Pattern::Mixed: {
                // Stretches of noise between flat stretches, as in a photo with sky.
                const std::size_t run = std::uniform_int_distribution<std::size_t>(1, 500)(random);
                const bool noisy = random() % 2 == 0;
                const std::uint32_t fill = colour(random);
                // The check on the size inside the loop ends the last stretch at exactly count.
                for (std::size_t i = 0; i < run && indices.size() < count; ++i) {
                    indices.push_back(noisy ? colour(random) : fill);
                }
                break;
            }
        }
    }
    return indices;
}

std::vector<Pixel> toPixels(const std::vector<std::uint32_t>& indices,
                            const std::vector<Pixel>& palette) {
    std::vector<Pixel> pixels;
    pixels.reserve(indices.size());
    // The index is not checked, so each one must be below the palette's size.
    for (const auto index : indices) pixels.push_back(palette[index]);
    return pixels;
}

GIFMaker writerWithPalette(const std::vector<Pixel>& palette) {
    GIFMaker writer;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        // The number makes each key unique, so a colour repeated in the palette still gets its own
        // entry and positions match the palette's. The pixel lookup is not built here;
        // GIFMakerTestAccess::createPixelMap does that.
        writer.ColorTable.emplace("c" + std::to_string(i), palette[i]);
    }
    return writer;
}

}  // namespace pm::gif::test
