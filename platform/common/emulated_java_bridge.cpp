/*
 * Keeps emulated Java objects as entries in a map and hands out handles that carry only an id and
 * a class name. A call is first reported to onCall as a text line; those that name a class, field
 * or method are then matched by that name, and a name without a match throws. make adds an entry
 * and stateOf finds it again, checking its class, so a toast's text or an intent's action travels
 * from the call that sets it to the one that passes it to showToast or broadcast. Entries stay in
 * the map as long as the bridge lives.
 */
#include "platform/common/emulated_java_bridge.hpp"

#include <stdexcept>
#include <variant>

namespace pm::platform {
namespace {

constexpr const char* kToast = "android.widget.Toast";
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";

// Being [[noreturn]], it can close functions that return a value without a return statement after
// it.
[[noreturn]] void missing(const std::string& what) {
    throw std::runtime_error("java bridge: no " + what);
}

const JavaValue& arg(const std::vector<JavaValue>& args, std::size_t i, const std::string& method) {
    if (i >= args.size())
        throw std::runtime_error("java bridge: " + method + " needs " + std::to_string(i + 1) +
                                 " arguments");
    return args[i];
}

// The reference points into args, so it lives no longer than the caller's vector. The type must
// match exactly: a bool given for a std::int32_t throws.
template <class T>
const T& argAs(const std::vector<JavaValue>& args, std::size_t i, const std::string& method) {
    const auto* v = std::get_if<T>(&arg(args, i, method));
    if (!v)
        throw std::runtime_error("java bridge: argument " + std::to_string(i + 1) + " of " +
                                 method + " has the wrong type");
    return *v;
}

std::string describe(const JavaValue& v) {
    struct V {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const JavaObject& o) const {
            return o ? o.className + "#" + std::to_string(o.id) : "null";
        }
    };
    return std::visit(V{}, v);
}

// A makeText call reads (com.pressmark.Activity#1, "Hi", 1): the activity is object 1 because the
// constructor makes it first.
std::string argList(const std::vector<JavaValue>& args) {
    std::string out = "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + describe(args[i]);
    return out + ")";
}

}  // namespace

EmulatedJavaBridge::EmulatedJavaBridge() {
    activity_ = make({kActivityClass, {}, 0, {}, {}});
}

JavaObject EmulatedJavaBridge::make(State state) {
    const std::uint64_t id = nextId_++;
    // The handle copies className before the state is moved into the map; in the other order it
    // would read a moved-from string.
    JavaObject o{id, state.className};
    objects_.emplace(id, std::move(state));
    return o;
}

// The reference stays valid while later calls add objects, because std::map does not move its
// entries. A handle from findClass has no entry here and is refused like a null one.
EmulatedJavaBridge::State& EmulatedJavaBridge::stateOf(const JavaObject& object,
                                                       const std::string& className) {
    const auto it = objects_.find(object.id);
    if (!object || it == objects_.end()) throw std::runtime_error("java bridge: null object");
    if (it->second.className != className)
        throw std::runtime_error("java bridge: object is a " + it->second.className + ", not a " +
                                 className);
    return it->second;
}

JavaObject EmulatedJavaBridge::findClass(const std::string& name) {
    onCall("findClass " + name);
    // A class handle's id is a fixed base plus the length of the name, 0xC1A55014 for the 20
    // characters of the toast class. The static calls go by className and do not look the id up.
    if (name == kToast || name == kIntent || name == kUri || name == kActivityClass)
        return JavaObject{0xC1A55000u + static_cast<std::uint64_t>(name.size()), name};
    missing("class " + name);
}

JavaValue EmulatedJavaBridge::getStatic(const JavaObject& cls, const std::string& field) {
    onCall("getStatic " + cls.className + "." + field);
    if (cls.className == kToast && field == "LENGTH_LONG") return kLengthLong;
    if (cls.className == kToast && field == "LENGTH_SHORT") return kLengthShort;
    // Built as a std::string explicitly, since older variant rules let a bare const char* convert
    // to bool.
    if (cls.className == kIntent && field == "ACTION_MEDIA_SCANNER_SCAN_FILE")
        return std::string(kScanAction);
    missing("static field " + cls.className + "." + field);
}

JavaValue EmulatedJavaBridge::callStatic(const JavaObject& cls, const std::string& method,
                                         const std::vector<JavaValue>& args) {
    onCall("callStatic " + cls.className + "." + method + argList(args));
    if (cls.className == kToast && method == "makeText") {
        const auto& context = argAs<JavaObject>(args, 0, method);
        if (!context) throw std::runtime_error("java bridge: makeText with a null context");
        return make({kToast,
                     argAs<std::string>(args, 1, method),
                     argAs<std::int32_t>(args, 2, method),
                     {},
                     {}});
    }
    if (cls.className == kUri && method == "parse")
        return make({kUri, argAs<std::string>(args, 0, method), 0, {}, {}});
    missing("static method " + cls.className + "." + method);
}

JavaObject EmulatedJavaBridge::newObject(const std::string& className,
                                         const std::vector<JavaValue>& args) {
    onCall("new " + className + argList(args));
    if (className == kIntent) {
        State s{kIntent, {}, 0, {}, {}};
        // Without arguments the action stays empty until setAction; arguments after the first are
        // ignored.
        if (!args.empty()) s.action = argAs<std::string>(args, 0, "Intent");
        return make(std::move(s));
    }
    missing("constructor " + className);
}

JavaValue EmulatedJavaBridge::call(const JavaObject& object, const std::string& method,
                                   const std::vector<JavaValue>& args) {
    onCall("call " + describe(object) + "." + method + argList(args));
    if (object.className == kToast && method == "show") {
        const State& t = stateOf(object, kToast);
        showToast(t.text, t.duration);
        return {};
    }
    if (object.className == kIntent && method == "setAction") {
        stateOf(object, kIntent).action = argAs<std::string>(args, 0, method);
        return object;
    }
    if (object.className == kIntent && method == "setData") {
        const JavaObject& uri = argAs<JavaObject>(args, 0, method);
        // Copies the URI's text, so the intent needs no link to the URI object. A handle of
        // another class throws in stateOf and leaves data as it was.
        stateOf(object, kIntent).data = stateOf(uri, kUri).text;
        return object;
    }
    if (object.className == kActivityClass && method == "sendBroadcast") {
        // An intent that had no setData call is broadcast with an empty data text.
        const State& intent = stateOf(argAs<JavaObject>(args, 0, method), kIntent);
        broadcast(intent.action, intent.data);
        return {};
    }
    missing("method " + object.className + "." + method);
}

JavaObject EmulatedJavaBridge::currentActivity() {
    onCall("currentActivity");
    return activity_;
}

}  // namespace pm::platform
