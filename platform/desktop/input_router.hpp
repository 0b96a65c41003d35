#pragma once
// Turns pointer, wheel and keyboard input (in reference-screen pixels) into the engine's input
// calls. A press finds the topmost widget under the pointer that takes input or blocks it (a
// control, or a view or image that draws something) and hands it to the control it belongs to;
// controls that are hidden or not interactable do nothing. Buttons and toggles act on release
// over them; a drag that moves far enough inside a scrolling list scrolls it instead. Typing edits
// the text field in focus, and Enter, Tab or a press elsewhere ends the editing.

#include <SDL.h>

#include <string>

#include "platform/desktop/interaction_state.hpp"
#include "platform/desktop/scene_renderer.hpp"
#include "platform/engine/engine.hpp"

namespace pm::platform::desktop {

class InputRouter {
  public:
    InputRouter(engine::Engine& engine, SceneRenderer& renderer, InteractionState& state);

    void pointerDown(float x, float y);
    void pointerMove(float x, float y);
    void pointerUp(float x, float y);
    void wheel(float x, float y, float notches);  // positive = away from the user (scroll up)
    void textInput(const std::string& utf8);
    void key(SDL_Keycode key, Uint16 modifiers);

    // Forgets widgets that have left the scene or can no longer be used (called every frame and
    // after every call into the app, which may destroy or hide them).
    void revalidate();

    // The topmost widget under a point that takes or blocks input; nullptr when none.
    [[nodiscard]] engine::Widget* hitTest(float x, float y) const;

  private:
    void startEditing(engine::TextField& field, float x);
    void finishEditing();
    void editText(std::string text, std::size_t caret);
    bool handleOpenList(float x, float y);
    [[nodiscard]] bool alive(const engine::Widget* w) const;

    engine::Engine& engine_;
    SceneRenderer& renderer_;
    InteractionState& state_;
    engine::Widget* held_ = nullptr;  // pressed control, until release
    engine::Slider* sliding_ = nullptr;
    engine::ScrollRect* list_ = nullptr;  // list under the press, for drag scrolling
    bool dragging_ = false;
    float downX_ = 0, downY_ = 0;
    float listStartY_ = 0;
};

}  // namespace pm::platform::desktop
