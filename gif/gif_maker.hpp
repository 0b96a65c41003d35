#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gif/frame.hpp"
#include "gif/gif_output.hpp"
#include "gif/lzw_code_table.hpp"
#include "gif/ordered_map.hpp"
#include "gif/pixel.hpp"
#include "gif/pixel_index_map.hpp"

namespace pm::gif {

// Writes one looping GIF89a animation: a global colour table, a NETSCAPE2.0 loop block and, per
// frame, a graphic control extension, an image descriptor and LZW image data.
//
//   GIFMaker writer;
//   writer.FileOutputPath = "out.gif";
//   writer.Width = 20;
//   writer.Height = 20;
//   writer.ShouldRepeat = true;
//   writer.ColorTable.emplace("b", Pixel{0, 0, 0});  // order of insertion = colour index
//   writer.Frames.push_back(frame);
//   writer.CreateGIF();
//
// A writer writes one file: its colour lookup is filled by the first CreateGIF, so a second call
// on the same object fails before touching any file.
class GIFMaker {
  public:
    GIFMaker() = default;

    std::filesystem::path FileOutputPath;
    // 2 to 256 distinct colours; the keys are only names and are not written.
    OrderedMap<std::string, Pixel> ColorTable;
    std::vector<Frame> Frames;  // in display order
    std::uint16_t Width = 0;    // logical screen
    std::uint16_t Height = 0;
    bool ShouldRepeat = false;  // loop forever, or play once

    // Writes the file straight to FileOutputPath (no temporary file), replacing it. Throws
    // std::invalid_argument for an unset path, a colour table of fewer than 2 or more than 256
    // entries, a repeated colour, or a frame with no pixels or a colour outside the table;
    // std::filesystem::filesystem_error when the file cannot be created (no folder is made);
    // std::runtime_error when writing fails or the writer was used before. A failure after the
    // file was opened leaves the bytes written so far in it.
    void CreateGIF();

  private:
    friend struct GIFMakerTestAccess;

    std::uint32_t colourCount() const;

    void CreatePixelToColorTableMap();

    void WriteHeader(GifOutput& output) const;
    void WriteLogicalScreenDescriptor(GifOutput& output) const;
    // Size value of `size` entries (of ColorTable when absent), bit 0 being its lowest bit.
    std::bitset<8> LogicalScreenDescriptorGlobalColorTableSize(
        std::optional<std::uint32_t> size = std::nullopt) const;
    void WriteGlobalColorTable(GifOutput& output) const;
    void WriteApplicationExtension(GifOutput& output, bool shouldRepeat) const;
    void WriteGraphicControlExtension(GifOutput& output, std::uint16_t delay) const;
    // By reference: the descriptor only needs the geometry, and copying a frame copies its pixels.
    void WriteImageDescriptor(GifOutput& output, const Frame& frame) const;
    // Image data from a code text.
    void WriteLZWEncodedImageData(GifOutput& output, const std::string& LZWEncodedImageData) const;
    // Image data from code bytes: minimum code size, sub-blocks of up to 255 bytes, terminator.
    void writeImageDataBytes(GifOutput& output, std::span<const std::uint8_t> codeBytes) const;
    static std::uint32_t GetRemainingBytesInSubBlock(std::span<const std::uint8_t> bytes,
                                                     std::uint32_t startIndex);

    // LZW coding of one frame, as a code text and (what CreateGIF uses) as code bytes.
    std::string CreateLZWEncodedImageData(const std::vector<Pixel>& imageData) const;
    std::vector<std::uint8_t> createImageDataBytes(const std::vector<Pixel>& imageData) const;
    LzwCodeTable LZWEncodedImageDataDictionary() const;
    double GetLZWStartingCodeSize(std::uint32_t imageDataDictionaryCount) const;
    static std::string ConvertToBinaryString(std::uint32_t codeValue, double codeSize);
    static std::vector<std::uint8_t> GetLZWEncodedImageDataBytes(
        const std::string& LZWEncodedImageData);

    PixelIndexMap _pixelToColorTableMap;
};

}  // namespace pm::gif
