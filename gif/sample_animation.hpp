#pragma once
#include <filesystem>

#include "gif/gif_maker.hpp"

namespace pm::gif {

// Where the sample animation goes. On POSIX the backslashes are ordinary characters, so this is
// one file of that odd name in the working directory.
std::filesystem::path sampleGifPath();

// A writer set up for the sample animation (two 20 x 20 frames of a small tree whose red dots
// move), aimed at sampleGifPath(). Tests point FileOutputPath elsewhere.
GIFMaker makeSampleGifMaker();

}  // namespace pm::gif
