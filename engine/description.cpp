/*
 * Builds a controller's name table and looks entries up in it. Value entries hold closures that
 * refer to the controller's own variables, so whoever fills a value later writes straight into the
 * controller, and those variables must outlive the table. Handlers and steps instead own the
 * functions they are given. The two finders serve callers that know only a name.
 */
#include "engine/description.hpp"

namespace pm::engine {

void Description::sound(std::string name, platform::SoundClip& slot, Need need) {
    // The braces fill the fields of Value in declaration order. The empty ones are setters this
    // kind does not use, and calling one throws std::bad_function_call.
    values.push_back({std::move(name),
                      ValueKind::Sound,
                      [&slot](platform::SoundClip c) { slot = std::move(c); },
                      {},
                      {},
                      {},
                      need});
    // Reads the slot when called, so it reports the clip held then. An empty source gives an empty
    // list, not one blank name.
    values.back().soundSources = [&slot] {
        return slot.source.empty() ? std::vector<std::string>{}
                                   : std::vector<std::string>{slot.source};
    };
}
void Description::sounds(std::string name, std::vector<platform::SoundClip>& list, Need need) {
    // The setter appends: three clips take three calls, and clips already in the list stay ahead
    // of them.
    values.push_back({std::move(name),
                      ValueKind::SoundList,
                      [&list](platform::SoundClip c) { list.push_back(std::move(c)); },
                      {},
                      {},
                      {},
                      need});
    values.back().soundSources = [&list] {
        std::vector<std::string> out;
        for (const auto& c : list) out.push_back(c.source);
        return out;
    };
}
void Description::picture(std::string name, PicturePtr& slot, Need need) {
    values.push_back({std::move(name),
                      ValueKind::Picture,
                      {},
                      [&slot](PicturePtr p) { slot = std::move(p); },
                      {},
                      {},
                      need});
    values.back().currentPicture = [&slot] { return slot; };
}
void Description::pictures(std::string name, std::vector<PicturePtr>& list, Need need) {
    values.push_back({std::move(name),
                      ValueKind::PictureList,
                      {},
                      [&list](PicturePtr p) { list.push_back(std::move(p)); },
                      {},
                      {},
                      need});
}
void Description::text(std::string name, std::string& slot, Need need) {
    values.push_back({std::move(name),
                      ValueKind::Text,
                      {},
                      {},
                      [&slot](std::string t) { slot = std::move(t); },
                      {},
                      need});
}
void Description::texts(std::string name, std::vector<std::string>& list, Need need) {
    values.push_back({std::move(name),
                      ValueKind::TextList,
                      {},
                      {},
                      [&list](std::string t) { list.push_back(std::move(t)); },
                      {},
                      need});
}
void Description::number(std::string name, double& slot, Need need) {
    values.push_back(
        {std::move(name), ValueKind::Number, {}, {}, {}, [&slot](double v) { slot = v; }, need});
}

void Description::integers(std::string name, std::vector<std::int32_t>& list, Need need) {
    // The cast cuts a fraction toward zero (2.9 becomes 2) and is undefined outside 32 bits, so
    // the caller must pass whole numbers already checked for range.
    values.push_back({std::move(name),
                      ValueKind::IntegerList,
                      {},
                      {},
                      {},
                      [&list](double v) { list.push_back(static_cast<std::int32_t>(v)); },
                      need});
}

void Description::handler(std::string name, std::function<void()> fn) {
    // The wrapper drops its argument, which lets callers invoke handlers of every ArgKind through
    // one signature.
    handlers.push_back(
        {std::move(name), ArgKind::None, [fn = std::move(fn)](const HandlerArg&) { fn(); }});
}
void Description::handlerWithText(std::string name, std::function<void(const std::string&)> fn) {
    // std::get throws std::bad_variant_access unless the argument holds a string, so callers must
    // match the entry's ArgKind.
    handlers.push_back({std::move(name), ArgKind::Text, [fn = std::move(fn)](const HandlerArg& a) {
                            fn(std::get<std::string>(a));
                        }});
}
void Description::handlerWithInt(std::string name, std::function<void(int)> fn) {
    handlers.push_back({std::move(name), ArgKind::Int,
                        [fn = std::move(fn)](const HandlerArg& a) { fn(std::get<int>(a)); }});
}
void Description::step(std::string name, std::function<void()> fn) {
    steps.push_back({std::move(name), std::move(fn)});
}

// With duplicate names the earliest registered wins. The pointer goes into the vector, so
// registering another handler can invalidate it.
const Description::Handler* Description::findHandler(std::string_view name) const {
    for (const auto& h : handlers)
        if (h.name == name) return &h;
    return nullptr;
}
const Description::Step* Description::findStep(std::string_view name) const {
    for (const auto& s : steps)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace pm::engine
