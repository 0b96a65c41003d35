// png_check FILE WIDTH HEIGHT: exits 0 when FILE is a PNG of that size whose pixels are not all
// the same colour.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/common/png_codec.hpp"

// Reads the whole file into memory, decodes it, then compares the size and finally the pixels. A
// wrong argument count exits 2; a failed check exits 1 with the reason on stderr.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: png_check FILE WIDTH HEIGHT\n";
        return 2;
    }
    // A file that cannot be opened yields no bytes, so the empty check below covers it too.
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (bytes.empty()) {
        std::cerr << argv[1] << ": missing or empty\n";
        return 1;
    }
    // Besides decoding errors, this catches what std::stoi throws for a WIDTH or HEIGHT that is
    // not a number.
    try {
        const auto picture = pm::platform::decodePng(bytes);
        if (picture.width != std::stoi(argv[2]) || picture.height != std::stoi(argv[3])) {
            std::cerr << argv[1] << ": " << picture.width << " x " << picture.height << "\n";
            return 1;
        }
        // Compares each later RGBA pixel with the first; a difference in alpha alone is enough. A
        // 1 x 1 picture has no second pixel and so fails.
        for (std::size_t i = 4; i < picture.rgba.size(); i += 4)
            if (std::memcmp(&picture.rgba[i], &picture.rgba[0], 4) != 0) return 0;
        std::cerr << argv[1] << ": every pixel is the same colour\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
}
