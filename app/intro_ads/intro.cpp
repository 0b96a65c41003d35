#include "app/intro_ads/intro.hpp"

namespace pm::app {

namespace {
constexpr int kLinesShown = 3;
constexpr double kLinePeriod = 0.2;
}  // namespace

void Intro::describe(engine::Description& d) {
    d.bind("introText", introText);
    d.bind("IntroGO", IntroGO);
    d.bind("MainGO", MainGO);
    d.texts("text", text);
    d.sound("AS", AS);
    d.handler("Skip", [this] { Skip(); });
    d.step("updateText", [this] { updateText(); });
}

void Intro::start() {
    auto& camera = *services().camera;
    // The answer comes later; the intro does not wait for it.
    if (!camera.hasPermission()) camera.requestPermission();
    introText->setText("");
    schedule("updateText", kLinePeriod);
}

void Intro::updateText() {
    // A scene with fewer lines than are shown ends the intro early rather than keep it on
    // screen for good.
    if (i >= kLinesShown || static_cast<std::size_t>(i) >= text.size()) {
        showMain();
        return;
    }
    services().audio->playSource(AS);
    introText->setText(introText->text() + text[static_cast<std::size_t>(i)] + "\n");
    schedule("updateText", kLinePeriod);
    ++i;
}

void Intro::Skip() {
    // The lines still to come would type into a view no one sees.
    cancel("updateText");
    showMain();
}

void Intro::showMain() {
    IntroGO->setShown(false);
    MainGO->setShown(true);
}

}  // namespace pm::app
