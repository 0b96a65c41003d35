// The tempo settings: the mode, the phase lengths, the average time per push-up, the ticks and
// the encouragement toggles, and their restore at start.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/daily_log/main.hpp"
#include "core/prefs_keys.hpp"
#include "core/tempo_rules.hpp"

namespace pm::app {
namespace {

using core::TempoField;

// A float for the log, whatever it holds (nan, inf).
std::string plainNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// A time field's text as a float. A text that does not parse puts a hint under the field, which
// stays until the field holds a number again, and ends the handler.
float parsedTime(engine::TextField& input, const core::CultureFormats& culture,
                 const core::MessageCatalog& texts) {
    try {
        const float value = core::parseTempo(input.text(), culture);
        input.hint.clear();
        return value;
    } catch (const core::FormatError&) {
        input.hint = core::fillIn(texts.tr("Not a number, e.g. {example}"),
                                  {{"example", culture.formatFloat(1.5f)}});
        throw;
    }
}

// The three stages every time field runs: the fixed replacements, the parse, the clamp. The
// phase fields store the parsed value at once (`value`), so a clamp overwrites it; a text that
// does not parse ends the handler here with the field as it stands.
void checkTimeField(TempoField field, engine::TextField& input, const core::CultureFormats& culture,
                    const core::MessageCatalog& texts, float* value) {
    if (const auto replacement = core::tempoReplacement(field, input.text()))
        input.setText(std::string(*replacement));
    const float parsed = parsedTime(input, culture, texts);
    if (value) *value = parsed;
    const auto clamped = core::clampTempo(field, parsed);
    if (clamped.text) {
        if (value) *value = clamped.value;
        input.setText(std::string(*clamped.text));
    }
}

}  // namespace

void Main::OnMetronomeToggle() {
    const auto& culture = *services().culture;
    if (MetronomeToggle->isOn()) {
        // The fields of the mode are reachable first: whatever text they hold, the user can fix it.
        UpField->setInteractable(true);
        PauseField->setInteractable(true);
        DownField->setInteractable(true);
        AverageTimeGuestimator->setInteractable(false);
        // The up field sets both lengths; the down field is kept equal to it by its handlers.
        const float up = parsedTime(*UpField, culture, services().catalog());
        UpTime = up;
        DownTime = up;
        PauseTime = parsedTime(*PauseField, culture, services().catalog());
        CrunchPUtime();
        setTickLabel(core::tickLabelHalfway(services().catalog()));
        MetronomeSlider->setShown(false);
    } else {
        UpField->setInteractable(false);
        PauseField->setInteractable(false);
        DownField->setInteractable(false);
        AverageTimeGuestimator->setInteractable(true);
        AverageTimeGuestimator->setText(culture.formatFloat(averageTime));
        setTickLabel(core::tickLabelEvery(averageTime * 0.25f, culture, services().catalog()));
        PushupTimerImage->setShown(false);
    }
}

// The average time a metronome cycle gives, without its extra tenth of a second. averageTime
// itself is left alone: it is the measured one.
void Main::CrunchPUtime() {
    const auto& culture = *services().culture;
    const float v = core::cycleWithoutExtra(UpTime, PauseTime);
    AverageTimeGuestimator->setText(culture.formatFloat(v));
    setTickLabel(core::tickLabelEvery(v * 0.25f, culture, services().catalog()));
}

void Main::onUpChange() {
    checkTimeField(TempoField::Up, *UpField, *services().culture, services().catalog(), &UpTime);
    DownField->setText(UpField->text());
    DownTime = UpTime;
    CrunchPUtime();
}

void Main::onDownChange() {
    checkTimeField(TempoField::Down, *DownField, *services().culture, services().catalog(),
                   &DownTime);
    UpField->setText(DownField->text());
    UpTime = DownTime;
    CrunchPUtime();
}

void Main::onPauseChange() {
    checkTimeField(TempoField::Pause, *PauseField, *services().culture, services().catalog(),
                   &PauseTime);
    CrunchPUtime();
}

// Only the field and the tick label change: the session reads the field at "GO!".
void Main::onGuesstimatorChange() {
    const auto& culture = *services().culture;
    checkTimeField(TempoField::Average, *AverageTimeGuestimator, culture, services().catalog(),
                   nullptr);
    const float period = parsedTime(*AverageTimeGuestimator, culture, services().catalog());
    setTickLabel(core::tickLabelEvery(period * 0.25f, culture, services().catalog()));
}

void Main::OnMetronomeTickerToggleChange() {
    MetronomeSlider->setShown(MetronomeTickerToggle->isOn());
}

void Main::OnEncouragementToggle() {
    const bool on = EncouragementToggle->isOn();
    PositiveEncouragementToggle->setInteractable(on);
    NegativeEncouragementToggle->setInteractable(on);
}

// Exactly one of the two stays on: the one that is on cannot be turned off, and turning the
// other on turns it off. Setting a toggle here runs this again through its change event; that
// run finds one toggle on and does nothing.
void Main::OnPosNegToggle() {
    if (!PositiveEncouragementToggle->isOn() && !NegativeEncouragementToggle->isOn())
        (pos ? PositiveEncouragementToggle : NegativeEncouragementToggle)->setIsOn(true);
    if (PositiveEncouragementToggle->isOn() && NegativeEncouragementToggle->isOn()) {
        (pos ? PositiveEncouragementToggle : NegativeEncouragementToggle)->setIsOn(false);
        pos = !pos;
    }
}

// Start-up: the stored average time and the tick label it gives.
void Main::restoreTempoSettings() {
    const auto& s = services();
    const std::string key(core::prefs::kAverageTime);
    averageTime = core::prefs::kAverageTimeWhenAbsent;
    if (s.prefs->hasKey(key)) {
        const float stored = s.prefs->getFloat(key);
        // A period the average field could never hold (a damaged or foreign file) would count
        // at any rate at all, or never: it is taken as missing.
        if (core::prefs::isUsableAverageTime(stored))
            averageTime = stored;
        else
            s.log->log("stored AverageTime " + plainNumber(stored) + " is out of range; using 3");
    }
    AverageTimeGuestimator->setText(s.culture->formatFloat(averageTime));
    setTickLabel(core::tickLabelEvery(averageTime * 0.25f, *s.culture, s.catalog()));
}

// Start-up: the modes of the last session. Only a stored 1 turns a toggle on; otherwise the
// scene's state stands.
void Main::restoreModes() {
    const auto& prefs = *services().prefs;
    if (prefs.getInt(std::string(core::prefs::kMetronomeToggle)) == 1) {
        MetronomeToggle->setIsOn(true);
        OnMetronomeToggle();
    }
    if (prefs.getInt(std::string(core::prefs::kMetronomeTickerToggle)) == 1)
        MetronomeTickerToggle->setIsOn(true);
    if (MetronomeToggle->isOn()) setTickLabel(core::tickLabelHalfway(services().catalog()));
}

// The tick label is the label inside the ticks toggle.
void Main::setTickLabel(const std::string& text) {
    engine::Label* label = MetronomeTickerToggle->label();
    if (!label) throw std::runtime_error("MetronomeTickerToggle has no label for the tick text");
    label->setText(text);
}

}  // namespace pm::app
