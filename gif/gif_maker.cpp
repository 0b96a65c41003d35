/*
 * Writes an animated GIF89a: header, screen descriptor, colour table and application extension
 * first, then a control block, a descriptor and LZW data for each frame, then the trailer.
 * CreateGIF runs BeginGIF, AddFrame and FinishGIF in that order over Frames. Between the first and
 * the last, output_ and file_ hold the GIF under way; a frame or trailer that fails drops both, so
 * the GIF cannot be continued. A colour's index is its position in ColorTable, which the written
 * table, the pixel map and the code sizes all rely on, so ColorTable must not change until the GIF
 * is finished.
 */
#include "gif/gif_maker.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "gif/lzw_code_text.hpp"
#include "gif/lzw_encoder.hpp"
#include "gif/size_value.hpp"

namespace pm::gif {

namespace {

constexpr std::uint32_t kMinColours = 2;
constexpr std::uint32_t kMaxColours = 256;
constexpr std::uint32_t kMaxSubBlock = 255;

std::string describe(const Pixel& pixel) {
    return "(" + std::to_string(pixel.Red) + ", " + std::to_string(pixel.Green) + ", " +
           std::to_string(pixel.Blue) + ")";
}

}  // namespace

void GIFMaker::CreateGIF() {
    BeginGIF();
    for (const Frame& frame : Frames) AddFrame(frame);
    FinishGIF();
}

// Checks the settings and fills the colour map before it opens anything, so a bad path or colour
// table throws with no file created. A second call on the same object throws in
// CreatePixelToColorTableMap, before it could replace a file under way.
void GIFMaker::BeginGIF() {
    if (FileOutputPath.empty()) throw std::invalid_argument("GIFMaker: FileOutputPath is not set");
    // A bare file name has no parent of its own; it lives in the working directory.
    const std::filesystem::path fullPath = std::filesystem::absolute(FileOutputPath);
    const std::filesystem::path folder = fullPath.parent_path();
    if (folder.empty()) {
        throw std::invalid_argument("GIFMaker: " + fullPath.string() + " has no parent folder");
    }
    if (ColorTable.size() < kMinColours || ColorTable.size() > kMaxColours) {
        throw std::invalid_argument("GIFMaker: ColorTable holds " +
                                    std::to_string(ColorTable.size()) +
                                    " entries; a GIF colour table holds 2 to 256");
    }

    CreatePixelToColorTableMap();

    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw std::filesystem::filesystem_error(
            "GIFMaker: the folder of the GIF file does not exist", fullPath,
            std::make_error_code(std::errc::no_such_file_or_directory));
    }
    // The file replaces a file, or a link without following it; a folder, a FIFO or a device at
    // the name is not ours to replace.
    // (A name that cannot be looked at is left to the file's opening, which says why.)
    using Type = std::filesystem::file_type;
    // symlink_status looks at the link itself, so a link to a folder counts as a link and passes.
    // A name nobody uses yields not_found and passes too.
    const Type standing = std::filesystem::symlink_status(fullPath, error).type();
    if (standing == Type::directory || standing == Type::fifo || standing == Type::block ||
        standing == Type::character || standing == Type::socket) {
        throw std::filesystem::filesystem_error(
            "GIFMaker: cannot create the GIF file", fullPath,
            std::make_error_code(standing == Type::directory ? std::errc::is_a_directory
                                                             : std::errc::file_exists));
    }
    // A caller's opener takes precedence over the standard one. Both get the absolute path, so a
    // later change of working directory does not move the target.
    file_ = OpenFile ? OpenFile(fullPath) : openStandardGifFile(fullPath);
    output_ = std::make_unique<GifOutput>(*file_);
    try {
        WriteHeader(*output_);
        WriteLogicalScreenDescriptor(*output_);
        WriteGlobalColorTable(*output_);
        WriteApplicationExtension(*output_, ShouldRepeat);
    } catch (...) {
        // output_ is built on *file_, so it goes first here and wherever both are dropped.
        output_.reset();
        file_.reset();
        throw;
    }
}

// output_ doubles as the "GIF under way" flag: BeginGIF sets it, and FinishGIF or a failure clears
// it.
void GIFMaker::requireOpen() const {
    if (!output_) throw std::runtime_error("GIFMaker: no GIF under way; BeginGIF first");
}

// Shared by both AddFrame overloads, which differ only in how `code` makes the LZW bytes. It runs
// after the control block and descriptor have gone to the output, so a frame that cannot be
// encoded leaves a half-written image behind; that is why a failure abandons the whole file
// instead of skipping the frame.
template <typename Code>
void GIFMaker::writeFrame(const Frame& frame, Code&& code) {
    requireOpen();
    try {
        WriteGraphicControlExtension(*output_, frame.AnimationDelay);
        WriteImageDescriptor(*output_, frame);
        std::vector<std::uint8_t> codeBytes;
        try {
            codeBytes = code();
        } catch (const std::invalid_argument& error) {
            // Only bad input is reworded, to say which frame it was, counted from 0; other errors
            // pass through unchanged.
            throw std::invalid_argument("GIFMaker: frame " + std::to_string(framesWritten_) + ": " +
                                        error.what());
        }
        writeImageDataBytes(*output_, codeBytes);
        ++framesWritten_;
    } catch (...) {
        output_.reset();
        file_.reset();  // the hidden file goes; what stood at the name stays
        throw;
    }
}

void GIFMaker::AddFrame(const Frame& frame) {
    writeFrame(frame, [&] { return createImageDataBytes(frame.Pixels); });
}

// Takes colour indices directly, so `geometry` supplies the delay, size and offsets and its Pixels
// are not read. The indices bypass the colour map and are checked here instead: with 4 colours, 3
// is the highest accepted.
void GIFMaker::AddFrame(const Frame& geometry, std::span<const std::uint8_t> indices) {
    writeFrame(geometry, [&] {
        // Has to come before max_element, which returns the end iterator for an empty range, and
        // that must not be dereferenced.
        if (indices.empty()) throw std::invalid_argument("the frame has no pixels");
        const auto highest = *std::max_element(indices.begin(), indices.end());
        if (highest >= colourCount()) {
            throw std::invalid_argument("index " + std::to_string(highest) +
                                        " is not in the colour table");
        }
        return encodeIndices(indices, initialCodeTableEntries(colourCount()));
    });
}

void GIFMaker::FinishGIF() {
    requireOpen();
    try {
        output_->writeByte(0x3B);  // trailer
        // Must precede commit(), which ends the writing: the standard file is closed there and
        // refuses further bytes.
        output_->flush();
        file_->commit();
    } catch (...) {
        output_.reset();
        file_.reset();
        throw;
    }
    output_.reset();
    file_.reset();
}

std::uint32_t GIFMaker::colourCount() const {
    return static_cast<std::uint32_t>(std::min<std::size_t>(ColorTable.size(), 0xFFFFFFFFu));
}

// Numbers the colours in ColorTable's iteration order, the same order in which
// WriteGlobalColorTable writes them, so an index in the image data picks the right entry.
void GIFMaker::CreatePixelToColorTableMap() {
    if (!_pixelToColorTableMap.empty()) {
        throw std::runtime_error("GIFMaker: CreateGIF already ran on this writer; use a new one");
    }
    std::uint32_t index = 0;
    for (const auto& [key, pixel] : ColorTable) {
        if (!_pixelToColorTableMap.insert(pixel, index)) {
            // The map still holds the earlier entry's index, which leads back to its name: if the
            // entries at 0 and 2 share a colour, find gives 0 and the message names both.
            const auto first = *_pixelToColorTableMap.find(pixel);
            throw std::invalid_argument("GIFMaker: ColorTable entries '" +
                                        (ColorTable.begin() + first)->first + "' and '" + key +
                                        "' have the same colour " + describe(pixel));
        }
        ++index;
    }
}

void GIFMaker::WriteHeader(GifOutput& output) const {
    output.writeAscii("GIF");
    output.writeAscii("89a");
}

// Bit 0 of the bitset is the lowest bit of the byte. The upper four bits are set in every file, so
// a size value of 7 gives 0xF7.
void GIFMaker::WriteLogicalScreenDescriptor(GifOutput& output) const {
    output.writeUInt16(Width);
    output.writeUInt16(Height);
    const std::bitset<8> size = LogicalScreenDescriptorGlobalColorTableSize();
    std::bitset<8> packed;
    packed[0] = size[0];  // global colour table size
    packed[1] = size[1];
    packed[2] = size[2];
    packed[3] = false;  // not sorted
    packed[4] = true;   // colour resolution: 8 bits per primary
    packed[5] = true;
    packed[6] = true;
    packed[7] = true;  // a global colour table follows
    output.writeByte(static_cast<std::uint8_t>(packed.to_ulong()));
    output.writeByte(0);  // background colour index
    output.writeByte(0);  // pixel aspect ratio: not given
}

// Without an argument this measures the colour table; writeImageDataBytes and
// GetLZWStartingCodeSize pass a number of code table entries instead.
std::bitset<8> GIFMaker::LogicalScreenDescriptorGlobalColorTableSize(
    std::optional<std::uint32_t> size) const {
    return std::bitset<8>(sizeValue(size.value_or(colourCount())));
}

void GIFMaker::WriteGlobalColorTable(GifOutput& output) const {
    // GIF stores the table's length as a power of two: n stands for 2^(n+1) entries. With 5
    // colours and n = 2, the table has 8 entries.
    const auto n = LogicalScreenDescriptorGlobalColorTableSize().to_ulong() & 7u;
    const std::size_t entries = std::size_t{1} << (n + 1);
    for (const auto& [key, pixel] : ColorTable) {
        output.writeByte(pixel.Red);
        output.writeByte(pixel.Green);
        output.writeByte(pixel.Blue);
    }
    // Pads with black up to the declared length. A reader takes that many entries whatever was
    // written, so with a shorter table it would read the following blocks as colours.
    for (std::size_t i = ColorTable.size(); i < entries; ++i) {
        output.writeByte(0);
        output.writeByte(0);
        output.writeByte(0);
    }
}

void GIFMaker::WriteApplicationExtension(GifOutput& output, bool shouldRepeat) const {
    output.writeByte(0x21);  // extension introducer
    output.writeByte(0xFF);  // application extension
    // Length of the identifier that follows, 11 bytes.
    output.writeByte(0x0B);
    output.writeAscii("NETSCAPE2.0");
    // A sub-block of three bytes: the 0x01 and the 16-bit value.
    output.writeByte(0x03);
    output.writeByte(0x01);
    output.writeUInt16(shouldRepeat ? 0xFFFF : 0);  // 0 plays once
    output.writeByte(0x00);
}

void GIFMaker::WriteGraphicControlExtension(GifOutput& output, std::uint16_t delay) const {
    output.writeByte(0x21);  // extension introducer
    output.writeByte(0xF9);  // graphic control
    // Four bytes follow: the flags, two of delay and the transparent index.
    output.writeByte(0x04);
    // The disposal method starts at bit 2, so method 1 is written as 1 << 2 = 4; bit 0, left
    // clear, would switch transparency on.
    output.writeByte(0x04);  // disposal: leave the frame in place; no transparency
    output.writeUInt16(delay);
    output.writeByte(0x00);  // transparent colour index, unused
    output.writeByte(0x00);
}

void GIFMaker::WriteImageDescriptor(GifOutput& output, const Frame& frame) const {
    output.writeByte(0x2C);  // image separator
    output.writeUInt16(frame.WidthOffset);
    output.writeUInt16(frame.HeightOffset);
    output.writeUInt16(frame.Width);
    output.writeUInt16(frame.Height);
    output.writeByte(0x00);  // no local colour table, not interlaced
}

// Takes the codes as text and packs them into bytes first; AddFrame skips the text and encodes
// straight to bytes.
void GIFMaker::WriteLZWEncodedImageData(GifOutput& output,
                                        const std::string& LZWEncodedImageData) const {
    writeImageDataBytes(output, GetLZWEncodedImageDataBytes(LZWEncodedImageData));
}

void GIFMaker::writeImageDataBytes(GifOutput& output,
                                   std::span<const std::uint8_t> codeBytes) const {
    // The decoder derives its first code width from this byte, so it must come from the same entry
    // count the encoder started with.
    const auto minimumCodeSize =
        LogicalScreenDescriptorGlobalColorTableSize(initialCodeTableEntries(colourCount()));
    output.writeByte(static_cast<std::uint8_t>(minimumCodeSize.to_ulong()));
    std::uint32_t position = 0;
    // Cuts the data into sub-blocks, each led by its length: 600 bytes become 255, 255 and 90. The
    // loop stops before a length of 0 could arise, because a zero byte ends the image data; empty
    // data gives the terminator alone.
    while (position < codeBytes.size()) {
        const std::uint32_t length = GetRemainingBytesInSubBlock(codeBytes, position);
        output.writeByte(static_cast<std::uint8_t>(length));
        output.writeBytes(codeBytes.subspan(position, length));
        position += length;
    }
    output.writeByte(0x00);  // block terminator
}

std::uint32_t GIFMaker::GetRemainingBytesInSubBlock(std::span<const std::uint8_t> bytes,
                                                    std::uint32_t startIndex) {
    if (startIndex >= bytes.size()) return 0;
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(bytes.size() - startIndex, kMaxSubBlock));
}

std::string GIFMaker::CreateLZWEncodedImageData(const std::vector<Pixel>& imageData) const {
    return encodePixelsToText(imageData, _pixelToColorTableMap,
                              initialCodeTableEntries(colourCount()));
}

std::vector<std::uint8_t> GIFMaker::createImageDataBytes(
    const std::vector<Pixel>& imageData) const {
    return encodePixels(imageData, _pixelToColorTableMap, initialCodeTableEntries(colourCount()));
}

LzwCodeTable GIFMaker::LZWEncodedImageDataDictionary() const {
    return LzwCodeTable(initialCodeTableEntries(colourCount()));
}

// The first codes are one bit wider than the minimum code size, which leaves room for the clear
// and end codes: a size value of 8 gives 9.
double GIFMaker::GetLZWStartingCodeSize(std::uint32_t imageDataDictionaryCount) const {
    return static_cast<double>(
        LogicalScreenDescriptorGlobalColorTableSize(imageDataDictionaryCount).to_ulong() + 1);
}

// 9.7 becomes 9 and 5000 becomes 4096; NaN fails the >= test and becomes 0. The clamp comes before
// the cast because converting a double outside the range of unsigned is undefined.
std::string GIFMaker::ConvertToBinaryString(std::uint32_t codeValue, double codeSize) {
    // Only the whole part counts; a negative, NaN or absurd width is clamped, not overflowed.
    const double width = codeSize >= 0.0 ? std::min(std::floor(codeSize), 4096.0) : 0.0;
    return toBinaryString(codeValue, static_cast<unsigned>(width));
}

std::vector<std::uint8_t> GIFMaker::GetLZWEncodedImageDataBytes(
    const std::string& LZWEncodedImageData) {
    return codeTextToBytes(LZWEncodedImageData);
}

}  // namespace pm::gif
