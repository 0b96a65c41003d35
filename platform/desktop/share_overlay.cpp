/*
 * Keeps the state and geometry of the share sheet and turns pointer input into actions, without
 * drawing anything. share() stores the request, tries to load its picture and opens the sheet; a
 * press and its release then lead to act() or close(). Hit tests go through currentLayout(), which
 * recomputes the boxes from the loaded picture's size, so a painter using the same call agrees
 * with them. held_, hover_ and pressOutside_ describe one press in progress and have to be cleared
 * whenever a new request arrives.
 */
#include "platform/desktop/share_overlay.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/desktop/sdl_handles.hpp"

namespace pm::platform::desktop {
namespace {

// The panel fills the screen but for a margin; from the top: the title, the picture, the message,
// then two rows of two buttons at the bottom.
constexpr float kMargin = 30;
constexpr float kPanelTop = 120;
constexpr float kPad = 36;
constexpr float kPictureTop = kPanelTop + 110;
constexpr float kPictureHeight = 420;
constexpr float kTextGap = 24;
constexpr float kButtonHeight = 96;
constexpr float kButtonGap = 24;

// Throws when the file cannot be opened, which share() catches along with decoding errors. An
// empty file gives an empty vector.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Close leaves the switch for the final return, so every path yields a caption; with no default
// label, a compiler can warn when a new Action is not handled.
const char* ShareOverlay::captionOf(Action a) {
    switch (a) {
        case Action::OpenPicture:
            return "Open picture";
        case Action::OpenFolder:
            return "Open folder";
        case Action::CopyText:
            return "Copy text";
        case Action::Close:
            break;
    }
    return "Close";
}

// On a 720 x 1280 screen the inner width is 720 - 60 - 72 = 588 and the panel spans y 120 to 1250.
// The buttons are placed up from the panel's bottom, the picture down from its top, and the text
// gets what is left between.
ShareOverlay::Layout ShareOverlay::layout(int pictureWidth, int pictureHeight) {
    Layout l;
    const auto screenW = static_cast<float>(kScreenWidth);
    const auto screenH = static_cast<float>(kScreenHeight);
    const float innerW = screenW - 2 * kMargin - 2 * kPad;
    l.panel = {kMargin, kPanelTop, screenW - 2 * kMargin, screenH - kPanelTop - kMargin, 1, 0};
    Box area{kMargin + kPad, kPictureTop, innerW, kPictureHeight, 1, 0};
    // Without a size the picture box keeps the whole area, which also avoids dividing by zero. A
    // 1000 x 500 picture gets k = min(0.588, 0.84), so it becomes 588 x 294 and is centred at y =
    // 230 + 63 = 293.
    if (pictureWidth > 0 && pictureHeight > 0) {
        const float k = std::min(area.w / static_cast<float>(pictureWidth),
                                 area.h / static_cast<float>(pictureHeight));
        const float w = static_cast<float>(pictureWidth) * k;
        const float h = static_cast<float>(pictureHeight) * k;
        area = {area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h, 1, 0};
    }
    l.picture = area;
    const float buttonW = (innerW - kButtonGap) / 2;
    // 1250 - 36 - 192 - 24 = 998 here, which leaves the text 998 - 24 - 674 = 300 pixels of
    // height. Taller buttons or a taller picture shrink the text box.
    const float rowsTop = l.panel.y + l.panel.h - kPad - 2 * kButtonHeight - kButtonGap;
    const float textTop = kPictureTop + kPictureHeight + kTextGap;
    l.text = {kMargin + kPad, textTop, innerW, rowsTop - kTextGap - textTop, 1, 0};
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        // The index fills the rows left to right: i = 2 is the left button of the second row, at x
        // 66 and y 998 + 120 = 1118.
        const float x = kMargin + kPad + static_cast<float>(i % 2) * (buttonW + kButtonGap);
        const float y = rowsTop + static_cast<float>(i / 2) * (kButtonHeight + kButtonGap);
        l.buttons[i] = {x, y, buttonW, kButtonHeight, 1, 0};
    }
    return l;
}

ShareOverlay::ShareOverlay(const Images& images, DebugLog& log, Opener& opener,
                           std::function<void(const std::string&)> say,
                           std::function<bool(const std::string&)> copy)
    : images_(images),
      log_(log),
      opener_(opener),
      say_(std::move(say)),
      copy_(std::move(copy)) {}

void ShareOverlay::share(const ShareRequest& request) {
    request_ = request;
    // Dropped before loading, so that a failed read leaves no picture rather than the previous
    // request's.
    picture_.reset();
    try {
        picture_ = std::make_shared<Texture>(images_.decodePng(readBytes(request.file)));
        picture_->apply();
    } catch (const std::exception& e) {
        // The sheet still opens: the message and the actions do not need the picture.
        log_.log("share sheet: cannot show " + request.file.string() + ": " + e.what());
    }
    // A press begun on an earlier sheet must not fire an action on the new request when it is
    // released.
    held_.reset();
    hover_ = false;
    pressOutside_ = false;
    open_ = true;
    log_.log("share sheet: " + request.file.string());
}

ShareOverlay::Layout ShareOverlay::currentLayout() const {
    return layout(picture_ ? picture_->width : 0, picture_ ? picture_->height : 0);
}

// Relies on buttons and kActions sharing one order; a point in the gap between buttons gives
// nullopt.
std::optional<ShareOverlay::Action> ShareOverlay::buttonAt(float x, float y) const {
    const Layout l = currentLayout();
    for (std::size_t i = 0; i < l.buttons.size(); ++i)
        if (l.buttons[i].contains(x, y)) return kActions[i];
    return std::nullopt;
}

void ShareOverlay::pointerDown(float x, float y) {
    if (!open_) return;
    held_ = buttonAt(x, y);
    hover_ = held_.has_value();
    pressOutside_ = !currentLayout().panel.contains(x, y);
}

// Only tracks whether the pointer is still over the button first pressed: sliding off removes the
// highlight, sliding back restores it, and another button never takes over.
void ShareOverlay::pointerMove(float x, float y) {
    if (held_) hover_ = buttonAt(x, y) == held_;
}

void ShareOverlay::pointerUp(float x, float y) {
    if (!open_) return;
    // The press is ended before act() runs, so the action finds no button held.
    const auto pressed = std::exchange(held_, std::nullopt);
    hover_ = false;
    if (pressed && buttonAt(x, y) == pressed) {
        // A press on a button released elsewhere does nothing: buttons lie inside the panel, so
        // pressOutside_ is false then. Closing by a tap outside needs both the press and the
        // release out there.
        act(*pressed);
    } else if (std::exchange(pressOutside_, false) && !currentLayout().panel.contains(x, y)) {
        close();
    }
}

// Empty parts add no blank line: subject "A", no text and link "B" give "A", "B" and the absolute
// path on three lines. With all three empty the result is the path alone.
std::string ShareOverlay::clipboardText(const ShareRequest& r) {
    std::string text = r.subject;
    for (const std::string* part : {&r.text, &r.link})
        if (!part->empty()) text += (text.empty() ? "" : "\n") + *part;
    return text + (text.empty() ? "" : "\n") + std::filesystem::absolute(r.file).string();
}

void ShareOverlay::act(Action a) {
    if (!open_) return;
    switch (a) {
        case Action::OpenPicture:
            opener_.open(request_.file);
            break;
        case Action::OpenFolder:
            // Made absolute first, because a bare name such as "p.png" has an empty parent path.
            opener_.open(std::filesystem::absolute(request_.file).parent_path());
            break;
        case Action::CopyText:
            // An empty copy_ function counts as a refusal, so the user still gets a message.
            if (copy_ && copy_(clipboardText(request_))) {
                say_("Copied to the clipboard");
            } else {
                log_.log("share sheet: the clipboard refused the text");
                say_("Could not copy to the clipboard");
            }
            break;
        case Action::Close:
            close();
            break;
    }
}

// Does nothing when already closed, so the log gets one entry per closing. request_ stays readable
// afterwards, while the sheet's hold on the picture is released.
void ShareOverlay::close() {
    if (!open_) return;
    open_ = false;
    held_.reset();
    hover_ = false;
    picture_.reset();
    log_.log("share sheet: closed");
}

}  // namespace pm::platform::desktop
