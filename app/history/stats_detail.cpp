// The detail of one day, and today's thumbnail after a new photo. A failure ends the handler where
// it happens and what is already on screen stays, so a damaged entry line shows every line
// before it.
#include <memory>

#include "app/history/stats_manager.hpp"
#include "core/day_key.hpp"
#include "core/day_log.hpp"
#include "core/file_io.hpp"
#include "core/picture_file.hpp"

namespace pm::app {

void StatsManager::ShowSelection(std::int32_t j) {
    const auto& s = services();
    SelectedIndex = j;
    s.log->log("j=" + std::to_string(j));
    MainView->setShown(false);
    SelectedView->setShown(true);

    const core::FileRecord& file = Files.at(static_cast<std::size_t>(j));
    const std::vector<std::string> lines = core::readDayLogLines(file.fullPath.string());
    // The label holds the text being built: each step adds to what it shows.
    SelectedDayText->setText(FilenameToDateFormat(file));
    // A total as stored; one that does not read is recounted from the entries, as home does.
    std::string totalText;
    std::int32_t total = 0;
    try {
        total = s.culture->parseInt(lines.at(0));
        totalText = lines[0];
    } catch (const std::exception&) {
        total = core::recountedTotal(lines, *s.culture);
        totalText = recountedText(total);
    }
    SelectedDayText->setText(SelectedDayText->text() + "\n" +
                             core::fillIn(s.tr("Total Pushups: {total}"), {{"total", totalText}}) +
                             "\n");
    if (lines.size() >= 2) {
        const auto sessions = static_cast<std::int32_t>(lines.size() - 1);
        const std::int32_t average = total / sessions;
        SelectedDayText->setText(SelectedDayText->text() +
                                 core::fillIn(s.tr("Average: {n} Pushups/Session"),
                                              {{"n", s.culture->formatInt(average)}}) +
                                 "\n");
        for (std::size_t k = 1; k < lines.size(); ++k) {
            const std::string& line = lines[k];
            const auto semicolon = line.find(';');
            const std::string countText = line.substr(0, semicolon);
            const std::int32_t count = s.culture->parseInt(countText);
            if (semicolon == std::string::npos)
                throw std::out_of_range("the entry '" + line + "' has no time");
            // The time is the text up to a further ';', as a split at ';' gives it.
            const std::string rest = line.substr(semicolon + 1);
            const std::string time = rest.substr(0, rest.find(';'));
            SelectedDayText->setText(
                SelectedDayText->text() +
                core::fillIn(s.tr("{n} pushups @ {time}"),
                             {{"n", s.culture->formatInt(count)}, {"time", time}}) +
                "\n");
        }
    }

    const std::size_t n = Files.size();
    const bool newest = static_cast<std::size_t>(j) == n - 1;
    offerFullPhoto(false);
    if (const std::ptrdiff_t k = photoIndexOf(file); k < 0) {
        // The frame keeps the rotation of the last photo shown.
        I->picture = newest ? DefaultSprite : NoSir;
    } else {
        s.log->log("Found! " + std::to_string(k));
        const std::string& path = pics[static_cast<std::size_t>(k)];
        auto texture =
            std::make_shared<platform::Texture>(s.images->decodePng(core::readPngFile(path)));
        texture->apply();
        I->picture = engine::Picture::fromTexture(std::move(texture), path);
        if (engine::Widget* frame = I->parent())
            frame->rotation = s.prefs->getFloat(core::photoRotationKey(file.name));
        offerFullPhoto(!newest);
    }
    I->setInteractable(newest);
}

void StatsManager::updateTodayThumbnail() {
    if (SelectedIndex == 0) {
        engine::Widget& thumb = UIContentTransform->child(0).child(1);
        if (auto* image = dynamic_cast<engine::Image*>(&thumb)) image->picture = I->picture;
        thumb.rotation = services().prefs->getFloat(core::photoRotationKey(Files.at(0).name));
        thumbnails_.forget(0);
    }
    pics = listPics();
}

void StatsManager::test(std::int32_t i) {
    services().log->log(std::to_string(i));
}

}  // namespace pm::app
