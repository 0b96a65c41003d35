/*
 * Lets GIF output go through core::AtomicFileWriter: the opener returned here builds an AppGifFile
 * on the target it is given, whose write() and commit() pass straight on to the writer it owns.
 */
#include "app/gif_sample/app_gif_file.hpp"

#include "core/file_io.hpp"

namespace pm::app {

namespace {

class AppGifFile final : public gif::GifFile {
  public:
    explicit AppGifFile(const std::filesystem::path& target) : file_(target) {}
    void write(std::span<const std::uint8_t> bytes) override { file_.write(bytes); }
    void commit() override { file_.commit(); }

  private:
    core::AtomicFileWriter file_;
};

}  // namespace

gif::GifFileOpener appGifFiles() {
    return [](const std::filesystem::path& target) -> std::unique_ptr<gif::GifFile> {
        return std::make_unique<AppGifFile>(target);
    };
}

}  // namespace pm::app
