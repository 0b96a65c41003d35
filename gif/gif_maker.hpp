#pragma once

#include <bitset>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gif/frame.hpp"
#include "gif/gif_file.hpp"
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
// or, a frame at a time without holding them all, BeginGIF(), AddFrame() for each, FinishGIF().
// The file is written under a hidden name beside FileOutputPath (through OpenFile) and takes
// that name only once whole: a failure or a writer dropped half-way leaves whatever stood there.
// A writer writes one file: its colour lookup is filled by BeginGIF, so a second run on the same
// object fails before touching any file.
class GIFMaker {
  public:
    GIFMaker() = default;

    std::filesystem::path FileOutputPath;
    // 2 to 256 distinct colours; the keys are only names and are not written.
    OrderedMap<std::string, Pixel> ColorTable;
    std::vector<Frame> Frames;  // in display order; CreateGIF writes them
    std::uint16_t Width = 0;    // logical screen
    std::uint16_t Height = 0;
    bool ShouldRepeat = false;  // loop forever, or play once
    // Makes the file under way; unset, openStandardGifFile.
    GifFileOpener OpenFile;

    // BeginGIF, AddFrame for each of Frames, FinishGIF.
    void CreateGIF();

    // Checks the settings and writes the blocks before the first frame. Throws
    // std::invalid_argument for an unset path, a colour table of fewer than 2 or more than 256
    // entries or a repeated colour; std::filesystem::filesystem_error when the folder does not
    // exist (none is made) or something other than a file or a link stands at the name;
    // std::runtime_error when the writer was used before; and what OpenFile throws.
    void BeginGIF();
    // Codes and writes one frame. Throws std::invalid_argument for a frame with no pixels or a
    // colour outside the table; every failure also drops the file under way.
    void AddFrame(const Frame& frame);
    // The same for a frame given as colour-table indices (its Pixels are not read), which spares
    // the colour lookup of a caller that quantised the frame itself.
    void AddFrame(const Frame& geometry, std::span<const std::uint8_t> indices);
    // Writes the trailer and puts the file in its place.
    void FinishGIF();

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

    void requireOpen() const;
    template <typename Code>
    void writeFrame(const Frame& frame, Code&& code);

    PixelIndexMap _pixelToColorTableMap;
    std::unique_ptr<GifFile> file_;
    std::unique_ptr<GifOutput> output_;
    std::size_t framesWritten_ = 0;
};

}  // namespace pm::gif
