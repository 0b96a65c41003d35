#include "app/gif_sample/gif_sample.hpp"

#include <filesystem>

#include "app/gif_sample/app_gif_file.hpp"
#include "app/history/show_toast.hpp"
#include "core/file_io.hpp"
#include "gif/sample_animation.hpp"

namespace pm::app {

// The sample's fixed path is a Windows one; here it would be a stray file named
// "C:\gifmaker\xmastree.gif" in whatever folder the app was started from. It goes to the
// gallery folder instead, under the fixed path's file name, where the user finds pictures.
void GIFmaker::ProduceGIF() {
    const auto& s = services();
    const std::filesystem::path path = s.paths.gallery / "xmastree.gif";
    try {
        std::filesystem::create_directories(s.paths.gallery);
        gif::GIFMaker writer = gif::makeSampleGifMaker();
        writer.FileOutputPath = path;
        // Never in place: a crash mid-write would leave a torn file, and the real name may be
        // a link or a FIFO that the write would follow or block on.
        writer.OpenFile = appGifFiles();
        writer.CreateGIF();
    } catch (const std::exception& e) {
        ShowToast(*s.bridge, core::fillIn(s.tr("The sample GIF was not saved ({reason})"),
                                          {{"reason", core::reasonOf(e)}}));
        throw;  // the engine logs it, path and all
    }
    s.log->log("sample GIF written to " + path.string());
    ShowToast(*s.bridge,
              core::fillIn(s.tr("Sample GIF saved as {path}"), {{"path", path.string()}}));
}

}  // namespace pm::app
