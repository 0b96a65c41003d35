/*
 * Gives a test scene's widgets handlers that leave a visible trace when called. Handlers and the
 * "Tick" step write their outcome to Out, while lifecycle and focus calls and the field and choice
 * handlers append to Events through note. Events thus keeps its calls in the order they came, and
 * Out shows the latest result.
 */
#include "app/sim/probe_controller.hpp"

#include <stdexcept>

#include "app/history/show_toast.hpp"

namespace pm::app::sim {

void ProbeController::describe(engine::Description& d) {
    d.bind("Out", Out);
    d.bind("Events", Events);
    d.bind("Field", Field);
    d.bind("Choice", Choice);
    d.bind("Bar", Bar);
    d.bind("Pic", Pic);
    d.sounds("Clips", Clips);
    d.handler("count", [this] { Out->setText(std::to_string(++count_)); });
    d.handler("failAfterWriting", [this] {
        // Written before the throw, because unwinding does not take the text back: the label still
        // shows it after the handler has failed.
        Out->setText("written before the failure");
        throw std::runtime_error("probe failure");
    });
    d.handler("startTicks", [this] { scheduleRepeating("Tick", 0.5, 0.5); });
    d.handler("stopAll", [this] { cancel(""); });
    d.handlerWithText("toast",
                      [this](const std::string& text) { ShowToast(*services().bridge, text); });
    d.handler("onFieldEnd", [this] { note("end " + Field->text()); });
    d.handler("onChoice", [this] {
        note("choice " + std::to_string(Choice->value()));
        // The note comes first, so "choice 2" is recorded before this assignment. The value 1
        // fails the test, so a nested call of the handler ends there.
        if (Choice->value() == 2) Choice->setValue(1);  // nested: the last option steps back
    });
    d.handler("drain", [this] {
        Pic->setFillAmount(Pic->fillAmount() - 0.3f);
        Pic->rotation = -90;
        Bar->setValue(0.25f);
    });
    d.handler("routine", [this] { startRoutine(waitThenWrite()); });
    d.step("Tick", [this] {
        ++ticks_;
        // ticks_ is already raised here, so the first tick plays clip 1 and the second clip 0;
        // at() throws if Clips is too short.
        services().audio->playOneShot(Clips.at(static_cast<std::size_t>(ticks_ % 2)));
        Out->setText("tick " + std::to_string(ticks_));
    });
}

void ProbeController::note(const std::string& what) {
    // The label's own text is the record: "start" followed by "enable" reads "start|enable", with
    // no separator before the first entry.
    Events->setText(Events->text().empty() ? what : Events->text() + "|" + what);
}

void ProbeController::start() {
    note("start");
}
void ProbeController::onEnable() {
    note("enable");
}
void ProbeController::onApplicationFocus(bool hasFocus) {
    note(hasFocus ? "focus" : "blur");
    services().log->log(hasFocus ? "probe gained focus" : "probe lost focus");
}

engine::Routine ProbeController::waitThenWrite() {
    Out->setText("waiting");
    co_await engine::WaitForSeconds{1.0};
    Out->setText("waited");
}

}  // namespace pm::app::sim
