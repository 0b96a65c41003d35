#include "engine/close_request.hpp"

#include "engine/engine.hpp"

namespace pm::engine {

bool askBeforeClosing(Engine& engine) {
    const std::string question = engine.scene().closeQuestion();
    if (question.empty()) return true;
    const Controller* asker = engine.controller("QuitQuestion");
    const Description::Handler* ask = asker ? asker->description().findHandler("Ask") : nullptr;
    if (!ask) return true;
    // A question that cannot be shown must not keep the app open either.
    return !engine.dispatch("QuitQuestion.Ask", [&] { ask->fn(HandlerArg{question}); });
}

}  // namespace pm::engine
