#pragma once
// Turns the scene into a draw list: every widget kind with its resolved look and the interaction
// state (pressed and disabled looks, focus ring, caret and selection, the open drop-down's list),
// the hints under invalid fields, and the toasts over everything. The same list serves every
// front end and every capture, so what one form shows, each shows.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/draw_list.hpp"
#include "engine/font_metrics.hpp"
#include "engine/interaction.hpp"
#include "engine/look.hpp"
#include "engine/placement.hpp"
#include "engine/scene.hpp"
#include "engine/text_setter.hpp"
#include "engine/toast_queue.hpp"

namespace pm::engine {

class Painter {
  public:
    // Seconds the caret of the field being edited shows, then hides.
    static constexpr double kCaretBlink = 0.53;

    explicit Painter(const FontMetrics& metrics) : text_(metrics) {}

    // The scene as shown, with its hints and the open drop-down's list; `state.now` drives the
    // caret's blink.
    [[nodiscard]] DrawList paint(const Scene& scene, const InteractionState& state);
    // Adds the toasts over what `list` shows (`scene` as painted into it): each as low as it can
    // stand without covering a text or a control that is shown, the newest lowest.
    void addToasts(DrawList& list, const Scene& scene, const std::vector<ToastView>& toasts);
    // Frees the text layouts the last frames no longer used.
    void endFrame() { text_.endFrame(); }

    // The caret position (a byte offset) nearest to screen x in a text field, as painted.
    [[nodiscard]] std::size_t caretAt(const Scene& scene, const TextField& field,
                                      const InteractionState& state, float x);

  private:
    struct PendingHint {
        std::string text;
        Box box;  // the field's
        float opacity;
    };
    struct FieldText {
        float startX = 0;  // where the text's first character is drawn
        Box area;
        int pixelSize = 32;
        bool bold = false;
    };

    // Drawing into the list being built.
    template <class Command>
    void add(Command c) {
        list_->commands.emplace_back(std::move(c));
    }
    void setClip(const Clip& clip);
    void roundRect(const Box& b, float radius, Color fill, Color border = {0, 0, 0, 0},
                   float borderWidth = 0);
    void line(float x0, float y0, float x1, float y1, float width, Color c);
    void textBlock(const TextBlock& block, float x, float y, int pixelSize, bool bold, Color c);

    FieldText fieldText(const Scene& scene, const TextField& field, const Box& box,
                        const InteractionState& state);
    // `textLook` is the look of the control around w, if any: a label without a style of its
    // own takes its text look (colour, size, weight, alignment) from it, states included.
    void paintWidget(const Scene& scene, const Widget& w, const Box& box, const Clip& clip,
                     float opacity, const InteractionState& state, const Style* textLook);
    void paintFrame(const Style& s, const Box& box, float opacity);
    void paintLabel(const Label& label, const Style& s, const Box& box, float opacity,
                    bool caption);
    void paintTextField(const Scene& scene, const TextField& f, const Style& s, const Box& box,
                        const Clip& clip, float opacity, const InteractionState& state);
    void paintFieldHint(const Scene& scene, const std::string& hint, const Box& box, float opacity);
    void paintToggle(const Toggle& t, const Style& s, const Box& box, float opacity);
    void paintDropdown(const Style& s, const Box& box, float opacity);
    void paintSlider(const Slider& sl, const Style& s, const Box& box, float opacity);
    void paintImage(const Image& img, const Style& s, const Box& box, float opacity);
    void paintButtonPicture(const Button& b, const Box& box, float opacity);
    void paintScrollbar(const ScrollRect& list, const Style& s, const Box& box, float opacity);
    void paintDropdownList(const Scene& scene, const Dropdown& d);
    // A text block inside `area` with the style's alignment and colour, set smaller when it
    // would spill out.
    void paintText(const std::string& text, const Style& s, const Box& area, float opacity,
                   bool wrapByDefault, bool preferOneLine = false);

    TextSetter text_;
    DrawList* list_ = nullptr;
    Clip clip_;                       // the clip in force at the end of the list
    std::vector<PendingHint> hints_;  // gathered while painting, painted over the scene
};

// The states a widget is painted in: on, focused (where keys go), pressed, disabled, invalid.
[[nodiscard]] WidgetStates paintedStates(const Widget& w, const InteractionState& state);
// The size of the check box at the left of a toggle.
[[nodiscard]] float toggleBoxSize(const Box& box);
// `c` with its alpha multiplied by `opacity`.
[[nodiscard]] Color faded(Color c, float opacity);

}  // namespace pm::engine
