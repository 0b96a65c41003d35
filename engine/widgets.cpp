/*
 * Holds the behaviour of the concrete widgets: setters that normalise a value, store it and then
 * fire the change event, and the cloneSelf() overrides that copy each kind's own fields. Typed
 * text passes through filtered() before it reaches the same setter that code uses. The clones
 * write private values directly instead of calling setters, and leave base fields and children to
 * Widget::clone().
 */
#include "engine/widgets.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pm::engine {

std::unique_ptr<Widget> View::cloneSelf() const {
    auto v = std::make_unique<View>(name());
    v->back = back;
    v->closeQuestion = closeQuestion;
    v->focus = focus;
    v->submit = submit;
    return v;
}

std::unique_ptr<Widget> Label::cloneSelf() const {
    auto c = std::make_unique<Label>(name());
    c->text_ = text_;
    return c;
}

void TextField::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    hint.clear();  // it was about the text that was there
    // The event comes last, so a handler reads the new text, and a hint it sets is not wiped by
    // this call.
    onValueChanged.invoke(text_);
}

namespace {

// The characters a culture groups digits with. A whole-number field keeps them so the culture's
// parser can tell "1,500" from "1,5": dropping them would turn a typo into another count.
std::size_t groupSeparatorAt(std::string_view text, std::size_t at) {
    for (std::string_view sep : {",", ".", " ", "'", "\u00A0", "\u202F", "\u2019"})
        if (text.substr(at).starts_with(sep)) return sep.size();
    return 0;
}

}  // namespace

std::string TextField::filtered(std::string_view text) const {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char ch = text[at];
        const auto c = static_cast<unsigned char>(ch);
        // A separator counts only after something has been kept: "1,500" stays whole, while ",5"
        // becomes "5".
        if (contentType == ContentType::IntegerNumber && !out.empty()) {
            if (const std::size_t n = groupSeparatorAt(text, at)) {
                out.append(text.substr(at, n));
                // Some separators take several bytes in UTF-8. The loop's own increment covers the
                // last byte, so a separator of three bytes skips two here.
                at += n - 1;
                continue;
            }
        }
        bool keep = true;
        switch (contentType) {
            case ContentType::Standard:
                keep = c != '\n' && c != '\r';
                break;
            case ContentType::Digits:
                keep = std::isdigit(c) != 0;
                break;
            case ContentType::IntegerNumber:
                // The minus sign is accepted only as the first character kept.
                keep = std::isdigit(c) != 0 || (c == '-' && out.empty());
                break;
            case ContentType::DecimalNumber:
                keep = std::isdigit(c) != 0 || (c == '-' && out.empty()) || c == '.' || c == ',';
                break;
        }
        if (keep) out.push_back(ch);
    }
    // The limit applies after filtering, so rejected characters do not use it up.
    if (characterLimit > 0 && out.size() > static_cast<std::size_t>(characterLimit))
        out.resize(static_cast<std::size_t>(characterLimit));
    return out;
}

void TextField::type(std::string_view text) {
    setText(filtered(text));
}

std::unique_ptr<Widget> TextField::cloneSelf() const {
    auto c = std::make_unique<TextField>(name());
    c->text_ = text_;
    c->contentType = contentType;
    c->characterLimit = characterLimit;
    c->placeholder = placeholder;
    c->onValueChanged = onValueChanged;
    c->onEndEdit = onEndEdit;
    return c;
}

void Toggle::setIsOn(bool on) {
    if (on == on_) return;
    on_ = on;
    onValueChanged.invoke(on_);
}

std::unique_ptr<Widget> Toggle::cloneSelf() const {
    auto c = std::make_unique<Toggle>(name());
    c->on_ = on_;
    c->onValueChanged = onValueChanged;
    return c;
}

Label* Dropdown::caption() const {
    // A child named "Caption" that is not a label fails the cast, and the search moves on to the
    // first label inside.
    if (auto* named = dynamic_cast<Label*>(find("Caption"))) return named;
    return findFirst<Label>();
}

void Dropdown::refreshShownValue() {
    Label* cap = caption();
    if (!cap) return;
    // The options may have been shortened since the index was set; an index past the end then
    // blanks the caption.
    if (value_ >= 0 && static_cast<std::size_t>(value_) < options.size())
        cap->setText(options[static_cast<std::size_t>(value_)]);
    else
        cap->setText("");
}

void Dropdown::setValue(int index) {
    if (index == value_) return;
    const int last = static_cast<int>(options.size()) - 1;
    // With three options, index 7 becomes 2; with no options the index is 0, since clamp needs an
    // upper bound that is not below the lower one.
    value_ = last < 0 ? 0 : std::clamp(index, 0, last);
    // The caption is updated before the event, so handlers find it matching the new index.
    refreshShownValue();
    onValueChanged.invoke(value_);
}

std::unique_ptr<Widget> Dropdown::cloneSelf() const {
    auto c = std::make_unique<Dropdown>(name());
    c->options = options;
    // The caption is not refreshed here, because the copy has no children yet; its text arrives
    // with the cloned label.
    c->value_ = value_;
    c->onValueChanged = onValueChanged;
    return c;
}

void Slider::setValue(float value) {
    // NaN would pass through clamp and never equal the stored value, so it is turned into 0 first.
    // Comparing after the clamp means that 1.5 set twice fires at most once.
    const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(value_);
}

std::unique_ptr<Widget> Slider::cloneSelf() const {
    auto c = std::make_unique<Slider>(name());
    c->value_ = value_;
    c->onValueChanged = onValueChanged;
    return c;
}

// Unlike a slider, an image has no change event, so this only stores the value.
void Image::setFillAmount(float amount) {
    fill_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

std::unique_ptr<Widget> Image::cloneSelf() const {
    auto c = std::make_unique<Image>(name());
    c->picture = picture;
    c->fillMethod = fillMethod;
    c->preserveAspect = preserveAspect;
    c->fill_ = fill_;
    return c;
}

std::unique_ptr<Widget> Button::cloneSelf() const {
    auto c = std::make_unique<Button>(name());
    c->onClick = onClick;
    c->picture = picture;
    c->preserveAspect = preserveAspect;
    return c;
}

float ScrollRect::maxScroll() const {
    const Widget* c = content();
    // Content 900 high in a viewport of 600 can scroll 300; shorter content gives 0, which also
    // keeps the clamp range in scrollTo() valid.
    return c ? std::max(0.0f, c->rect.h - rect.h) : 0.0f;
}

void ScrollRect::scrollTo(float y) {
    scrollY_ = std::clamp(y, 0.0f, maxScroll());
}

std::unique_ptr<Widget> ScrollRect::cloneSelf() const {
    auto c = std::make_unique<ScrollRect>(name());
    // Calling scrollTo() here would reset the position to 0, since the copy has no content yet.
    c->scrollY_ = scrollY_;
    c->rowHeight = rowHeight;
    return c;
}

}  // namespace pm::engine
