#pragma once
// The widget kinds. A value set from code to a *different* value fires that widget's change
// event before the setter returns; setting the value it already has does nothing.

#include <string>
#include <vector>

#include "engine/event.hpp"
#include "engine/picture.hpp"
#include "engine/widget.hpp"

namespace pm::engine {

class View final : public Widget {
  public:
    static constexpr WidgetKind kKind = WidgetKind::View;
    explicit View(std::string name) : Widget(kKind, std::move(name)) {}
    // The buttons inside this view that leave it (paths from the view), run by Escape or a phone's
    // back gesture while the view is shown: the first that can be used. Empty when it names none.
    std::vector<std::string> back;
    // Asked before the app is closed while this view is shown (something would be lost, such as
    // a running session); empty when closing loses nothing.
    std::string closeQuestion;
    // The text field (a path from the view) that takes the keys when the view is shown, so typing
    // needs no tap first; empty for none.
    std::string focus;
    // The button (a path from the view) that Enter presses once it has ended an edit in a field
    // of this view, as a form's default button; empty for none.
    std::string submit;

  protected:
    [[nodiscard]] std::unique_ptr<Widget> cloneSelf() const override;
};

enum class TextAlign { Left, Center, Right };

class Label final : public Widget {
  public:
    static constexpr WidgetKind kKind = WidgetKind::Label;
    explicit Label(std::string name) : Widget(kKind, std::move(name)) {}
    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

  protected:
    [[nodiscard]] std::unique_ptr<Widget> cloneSelf() const override;

  private:
    std::string text_;
};

// What typing may put into a text field.
enum class ContentType { Standard, IntegerNumber, DecimalNumber, Digits };

class TextField final : public Widget {
  public:
    static constexpr WidgetKind kKind = WidgetKind::TextField;
    explicit TextField(std::string name) : Widget(kKind, std::move(name)) {}
    [[nodiscard]] const std::string& text() const { return text_; }
    // From code: fires onValueChanged when the text changes (and clears the hint).
    void setText(std::string text);

    // Typing: keeps only what the content type and character limit allow, fires
    // onValueChanged on a change. endEdit() fires onEndEdit with the text as it stands.
    void type(std::string_view text);
    void endEdit() { onEndEdit.invoke(text_); }
    // Whether typing `text` would be accepted as it is.
    [[nodiscard]] std::string filtered(std::string_view text) const;

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0 = none
    std::string placeholder;
    // What is wrong with the text as it stands, shown under the field with an error look; empty
    // when nothing is. The app sets it; a new text set from code clears it.
    std::string hint;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

  protected:
    [[nodiscard]] std::unique_ptr<Widget> cloneSelf() const override;

  private:
    std::string text_;
};

class Toggle final : public Widget {
  public:
    static constexpr WidgetKind kKind = WidgetKind::Toggle;
    explicit Toggle(std::string name) : Widget(kKind, std::move(name)) {}
    [[nodiscard]] bool isOn() const { return on_; }
    void setIsOn(bool on);
    // The label inside the toggle (its text); nullptr when it has none.
    [[nodiscard]] Label* label() const { return findFirst<Label>(); }
    Event<bool> onValueChanged;

  protected:
    [[nodiscard]] std::unique_ptr<Widget> cloneSelf() const override;

  private:
    bool on_ = false;
};

class Dropdown final : public Widget {
  public:
    static constexpr WidgetKind kKind = WidgetKind::Dropdown;
    explicit Dropdown(std::string name) : Widget(kKind, std::move(name)) {}
    // Changing the list fires nothing and leaves the caption as it is.
    std::vector<std::string> options;
    [[nodiscard]] int value() const { return value_; }
    // A new index is clamped to the options, the caption shows the chosen option and
    // onValueChanged fires at once; the same index does nothing. Handlers may set the index
    // again from inside the event (it nests).
    void setValue(int index);
    // The caption label: a child named "Caption", else the first label inside.
    [[nodiscard]] Label* caption() const;
    void refreshShownValue();
    Event<int> onValueChanged;

  protected:
    [[nodiscard]] std::unique_ptr<Widget> cloneSelf() const override;

  private:
    int value_ = 0;
};

class Slider final : public Widget {
  public:
    static constexpr WidgetKind kKind = WidgetKind::Slider;
    explicit Slider(std::string name) : Widget(kKind, std::move(name)) {}
    [[nodiscard]] float value() const { return value_; }
    // Kept within 0..1.
    void setValue(float value);
    Event<float> onValueChanged;

  protected:
    [[nodiscard]] std::unique_ptr<Widget> cloneSelf() const override;

  private:
    float value_ = 0;
};

enum class FillMethod { Vertical, Horizontal, Radial };

class Image final : public Widget {
  public:
    static constexpr WidgetKind kKind = WidgetKind::Image;
    explicit Image(std::string name) : Widget(kKind, std::move(name)) {}
    PicturePtr picture;
    FillMethod fillMethod = FillMethod::Vertical;
    bool preserveAspect = true;
    [[nodiscard]] float fillAmount() const { return fill_; }
    // Kept within 0..1.
    void setFillAmount(float amount);

  protected:
    [[nodiscard]] std::unique_ptr<Widget> cloneSelf() const override;

  private:
    float fill_ = 1;
};

class Button final : public Widget {
  public:
    static constexpr WidgetKind kKind = WidgetKind::Button;
    explicit Button(std::string name) : Widget(kKind, std::move(name)) {}
    Event<> onClick;
    // A button may show a picture over its whole box (a photo that is pressed to take a new one);
    // none by default.
    PicturePtr picture;
    bool preserveAspect = true;
    // The label inside the button, if any.
    [[nodiscard]] Label* label() const { return findFirst<Label>(); }

  protected:
    [[nodiscard]] std::unique_ptr<Widget> cloneSelf() const override;
};

// A scrolling list: its first child is the content, moved up by `scrollY`.
class ScrollRect final : public Widget {
  public:
    static constexpr WidgetKind kKind = WidgetKind::ScrollRect;
    explicit ScrollRect(std::string name) : Widget(kKind, std::move(name)) {}
    [[nodiscard]] Widget* content() const { return childCount() ? &child(0) : nullptr; }
    [[nodiscard]] float scrollY() const { return scrollY_; }
    // Kept between 0 and how far the content reaches past the viewport.
    void scrollTo(float y);
    void scrollBy(float dy) { scrollTo(scrollY_ + dy); }
    // How far the content can scroll: the content's height past the viewport.
    [[nodiscard]] float maxScroll() const;

    // The height of one row of the content: a wheel notch moves three of them, as desktops do.
    float rowHeight = 50;

  protected:
    [[nodiscard]] std::unique_ptr<Widget> cloneSelf() const override;

  private:
    float scrollY_ = 0;
};

}  // namespace pm::engine
