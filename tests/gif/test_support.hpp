#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gif/gif_maker.hpp"

namespace pm::gif {

// Reaches the writer's private block writers and coding steps, so each can be checked alone.
struct GIFMakerTestAccess {
    using Bytes = std::vector<std::uint8_t>;

    static void createPixelMap(GIFMaker& writer) { writer.CreatePixelToColorTableMap(); }
    static std::bitset<8> sizeValue(const GIFMaker& writer, std::optional<std::uint32_t> count) {
        return writer.LogicalScreenDescriptorGlobalColorTableSize(count);
    }
    static std::string codeText(const GIFMaker& writer, const std::vector<Pixel>& pixels) {
        return writer.CreateLZWEncodedImageData(pixels);
    }
    static Bytes codeBytes(const GIFMaker& writer, const std::vector<Pixel>& pixels) {
        return writer.createImageDataBytes(pixels);
    }
    static LzwCodeTable dictionary(const GIFMaker& writer) {
        return writer.LZWEncodedImageDataDictionary();
    }
    static double startingCodeSize(const GIFMaker& writer, std::uint32_t count) {
        return writer.GetLZWStartingCodeSize(count);
    }
    static std::string binary(std::uint32_t code, double size) {
        return GIFMaker::ConvertToBinaryString(code, size);
    }
    static Bytes textToBytes(const std::string& text) {
        return GIFMaker::GetLZWEncodedImageDataBytes(text);
    }
    static std::uint32_t remaining(std::span<const std::uint8_t> bytes, std::uint32_t start) {
        return GIFMaker::GetRemainingBytesInSubBlock(bytes, start);
    }

    // Block writers, run against memory.
    static Bytes header(const GIFMaker& writer);
    static Bytes screenDescriptor(const GIFMaker& writer);
    static Bytes globalColorTable(const GIFMaker& writer);
    static Bytes applicationExtension(const GIFMaker& writer, bool repeat);
    static Bytes graphicControl(const GIFMaker& writer, std::uint16_t delay);
    static Bytes imageDescriptor(const GIFMaker& writer, const Frame& frame);
    static Bytes imageDataFromBytes(const GIFMaker& writer, std::span<const std::uint8_t> bytes);
    static Bytes imageDataFromText(const GIFMaker& writer, const std::string& text);
};

}  // namespace pm::gif

namespace pm::gif::test {

using Bytes = std::vector<std::uint8_t>;

// Each test that touches files gets its own empty folder, removed afterwards, and any change of
// working directory is undone.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    const std::filesystem::path& dir() const { return dir_; }
    void enterDir();  // makes dir() the working directory

  private:
    std::filesystem::path dir_;
    std::optional<std::filesystem::path> previousWorkingDir_;
};

Bytes readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const Bytes& bytes);
Bytes concat(std::initializer_list<Bytes> parts);

// `count` distinct colours in a shuffled order.
std::vector<Pixel> randomPalette(std::size_t count, std::mt19937& random);

enum class Pattern { Noise, Runs, Flat, Mixed };
const char* patternName(Pattern pattern);
// `count` colour indices below `colours` laid out as `pattern`.
std::vector<std::uint32_t> randomIndices(std::size_t count, std::uint32_t colours, Pattern pattern,
                                         std::mt19937& random);
std::vector<Pixel> toPixels(const std::vector<std::uint32_t>& indices,
                            const std::vector<Pixel>& palette);

// A writer whose ColorTable holds `palette` in order, keyed "c0", "c1", ...
GIFMaker writerWithPalette(const std::vector<Pixel>& palette);

}  // namespace pm::gif::test
