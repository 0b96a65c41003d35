#pragma once
// Draws a scene into the current render target of an SDL renderer, at 720 x 1280 reference pixels:
// every widget kind with its resolved look, the open drop-down's list on top, and toasts over
// everything. The same code draws the window's screen and off-screen captures.

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/desktop/interaction_state.hpp"
#include "platform/desktop/picture_cache.hpp"
#include "platform/desktop/text_renderer.hpp"
#include "engine/look.hpp"
#include "engine/placement.hpp"
#include "engine/scene.hpp"

namespace pm::platform::desktop {

using engine::Box;
using engine::Clip;
using engine::WidgetStates;

class SceneRenderer {
  public:
    // Seconds the caret of the field being edited shows, then hides.
    static constexpr double kCaretBlink = 0.53;

    explicit SceneRenderer(SDL_Renderer* renderer);

    void draw(const engine::Scene& scene, const InteractionState& state);
    void drawToasts(const engine::StyleSheet& styles, const std::vector<ToastView>& toasts);
    // Frees what the last frames no longer used.
    void endFrame();

    // The caret position (a byte offset) nearest to screen x in a text field.
    [[nodiscard]] std::size_t caretAt(const engine::Scene& scene, const engine::TextField& field,
                                      const InteractionState& state, float x);

  private:
    struct PendingHint {
        std::string text;
        Box box;  // the field's
        float opacity;
    };
    std::vector<PendingHint> hints_;  // gathered while drawing, drawn over the scene
    struct FieldText {
        float startX = 0;  // where the text's first character is drawn
        Box area;
        int pixelSize = 32;
        bool bold = false;
    };
    FieldText fieldText(const engine::Scene& scene, const engine::TextField& field, const Box& box,
                        const InteractionState& state);
    // `textLook` is the look of the control around w, if any: a label without a style of its
    // own takes its text look (colour, size, weight, alignment) from it, states included.
    void drawWidget(const engine::Scene& scene, const engine::Widget& w, const Box& box,
                    const Clip& clip, float opacity, const InteractionState& state,
                    const engine::Style* textLook);
    void drawFrame(const engine::Style& s, const Box& box, float opacity);
    void drawLabel(const engine::Label& label, const engine::Style& s, const Box& box,
                   float opacity, bool caption);
    void drawTextField(const engine::Scene& scene, const engine::TextField& f,
                       const engine::Style& s, const Box& box, const Clip& clip, float opacity,
                       const InteractionState& state);
    void drawFieldHint(const engine::Scene& scene, const std::string& hint, const Box& box,
                       float opacity);
    void drawToggle(const engine::Toggle& t, const engine::Style& s, const Box& box, float opacity);
    void drawDropdown(const engine::Style& s, const Box& box, float opacity);
    void drawSlider(const engine::Slider& sl, const engine::Style& s, const Box& box,
                    float opacity);
    void drawImage(const engine::Image& img, const engine::Style& s, const Box& box, float opacity);
    void drawButtonPicture(const engine::Button& b, const Box& box, float opacity);
    void drawScrollbar(const engine::ScrollRect& list, const engine::Style& s, const Box& box,
                       float opacity);
    void drawDropdownList(const engine::Scene& scene, const engine::Dropdown& d);
    // Draws a text block inside `area` with the style's alignment and colour.
    void drawText(const std::string& text, const engine::Style& s, const Box& area, float opacity,
                  bool wrapByDefault, bool preferOneLine = false);
    void setClip(const Clip& clip);

    SDL_Renderer* renderer_;
    TextRenderer text_;
    PictureCache pictures_;
    bool clipSet_ = false;
    SDL_Rect clipRect_{};
};

}  // namespace pm::platform::desktop
