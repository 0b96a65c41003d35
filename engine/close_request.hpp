#pragma once
// Closing the app from outside it: the window's close button, or the runner's `close`.

namespace pm::engine {

class Engine;

// True when nothing would be lost and the app may close at once. Otherwise the scene's close
// question is put to the user in the app's own view (the handler QuitQuestion.Ask) and the app
// runs on behind it; that view's answer quits through the screen service or keeps going. A scene
// without that handler closes at once: the user is never kept in a program they are closing.
[[nodiscard]] bool askBeforeClosing(Engine& engine);

}  // namespace pm::engine
