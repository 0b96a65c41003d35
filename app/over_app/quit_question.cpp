/*
 * Puts a question handed to it by other code on the view and hides it again on either answer; only
 * the quit answer goes on to ask the screen to end the app.
 */
#include "app/over_app/quit_question.hpp"

namespace pm::app {

void QuitQuestion::describe(engine::Description& d) {
    d.bind("Question", Question);
    d.bind("QuestionText", QuestionText);
    d.handlerWithText("Ask", [this](const std::string& q) { Ask(q); });
    d.handler("Stay", [this] { Stay(); });
    d.handler("Quit", [this] { Quit(); });
}

void QuitQuestion::Ask(const std::string& question) {
    QuestionText->setText(question);
    Question->setShown(true);
}

void QuitQuestion::Stay() {
    Question->setShown(false);
}

void QuitQuestion::Quit() {
    Question->setShown(false);
    services().screen->quit();
}

}  // namespace pm::app
