// The before/after comparison: two photos side by side in `BeforeAfterFrame`, each chosen by date
// in its own drop-down, the before photo always older than the after photo. Setting a drop-down's
// index from here runs its change handler again at once, so a refused choice that moves an index
// is checked again, and its toast comes before the one of the run that moved it.
#include <memory>

#include "app/history/show_toast.hpp"
#include "app/history/stats_manager.hpp"
#include "core/file_io.hpp"
#include "core/picture_file.hpp"

namespace pm::app {

namespace {

constexpr std::size_t kAfterImage = 0;
constexpr std::size_t kBeforeImage = 2;

// The preference holding a photo's rotation: its file name without ".png", then "pic".
std::string rotationKeyOf(const core::FileRecord& photo) {
    return photo.name.substr(0, photo.name.size() - 4) + "pic";
}

template <class W>
W& frameChild(engine::Widget& frame, std::size_t i, const char* kind) {
    auto* w = dynamic_cast<W*>(&frame.child(i));
    if (!w)
        throw std::logic_error("child " + std::to_string(i) + " of " + frame.path() + " is not " +
                               kind);
    return *w;
}

}  // namespace

void StatsManager::describeComparison(engine::Description& d) {
    d.bind("BeforeDropdown", BeforeDropdown);
    d.bind("AfterDropdown", AfterDropdown);
    d.bind("BeforeAfterFrame", BeforeAfterFrame);
    d.bind("TestImage", TestImage);
    d.handler("AccessBeforeAfter", [this] { AccessBeforeAfter(); });
    d.handler("OnChangeBefore", [this] { OnChangeBefore(); });
    d.handler("OnChangeAfter", [this] { OnChangeAfter(); });
    d.handler("DownloadBeforeAfter", [this] { DownloadBeforeAfter(); });
    d.handler("ShareBeforeAfter", [this] { ShareBeforeAfter(); });
}

void StatsManager::showComparisonPhoto(std::size_t imageChild, const core::FileRecord& file,
                                       bool logRotationKey) {
    const auto& s = services();
    auto& image = frameChild<engine::Image>(*BeforeAfterFrame, imageChild, "an image");
    auto& date = frameChild<engine::Label>(*BeforeAfterFrame, imageChild + 1, "a label");
    const std::string dateText = FilenameToDateFormat(file);
    platform::TexturePtr texture;
    try {
        texture = std::make_shared<platform::Texture>(
            s.images->decodePng(core::readPngFile(file.fullPath)));
    } catch (const std::exception& e) {
        // The image and its date keep what they showed; the handler ends here, as any failure
        // ends it, after the user has been told.
        ShowToast(*s.bridge,
                  core::fillIn(s.tr("The photo of {date} cannot be read"), {{"date", dateText}}));
        throw std::runtime_error(file.fullPath.string() + ": " + e.what());
    }
    texture->apply();
    image.picture = engine::Picture::fromTexture(std::move(texture), file.fullPath.string());
    image.rotation = s.prefs->getFloat(rotationKeyOf(file));
    if (logRotationKey) s.log->log(file.name + "pic");
    date.setText(dateText);
}

void StatsManager::AccessBeforeAfter() {
    BeforeDropdown->setInteractable(true);
    AfterDropdown->setInteractable(true);
    if (pics.size() < 2) {
        BeforeDropdown->setInteractable(false);
        AfterDropdown->setInteractable(false);
        return;
    }
    BeforeDropdown->options.clear();
    AfterDropdown->options.clear();
    picFiles = core::listFilesByCreationTime(picspath);
    for (const core::FileRecord& photo : picFiles) {
        const std::string option = FilenameToDateFormat(photo);
        BeforeDropdown->options.push_back(option);
        AfterDropdown->options.push_back(option);
    }
    BeforeDropdown->setValue(0);
    // Setting the index it already has leaves the caption as it was.
    if (engine::Label* caption = BeforeDropdown->caption())
        caption->setText(BeforeDropdown->options.at(0));
    AfterDropdown->setValue(static_cast<int>(AfterDropdown->options.size()) - 1);

    showComparisonPhoto(kAfterImage, picFiles.at(picFiles.size() - 1), true);
    showComparisonPhoto(kBeforeImage, picFiles.at(0), false);
}

void StatsManager::OnChangeBefore() {
    const int b = BeforeDropdown->value();
    const int a = AfterDropdown->value();
    const int m = static_cast<int>(BeforeDropdown->options.size());
    if (b == m - 1) {
        BeforeDropdown->setValue(m - 2);
        ShowToast(*services().bridge, services().tr("Can't choose most current image"));
        return;
    }
    if (b >= a) {
        // The drop-down keeps the refused date; the frame keeps the previous before photo.
        ShowToast(*services().bridge,
                  services().tr("Please choose a date that is before the After Date"));
        return;
    }
    showComparisonPhoto(kBeforeImage, picFiles.at(static_cast<std::size_t>(b)), false);
}

void StatsManager::OnChangeAfter() {
    const int a = AfterDropdown->value();
    const int b = BeforeDropdown->value();
    if (a == 0) {
        AfterDropdown->setValue(1);
        ShowToast(*services().bridge, services().tr("Can't choose oldest image"));
        return;
    }
    if (a <= b) {
        AfterDropdown->setValue(b + 1);
        ShowToast(*services().bridge,
                  services().tr("Please choose a date that is after the Before Date"));
        return;
    }
    showComparisonPhoto(kAfterImage, picFiles.at(static_cast<std::size_t>(a)), true);
}

}  // namespace pm::app
