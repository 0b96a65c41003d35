/*
 * Emulates on the desktop the few Android Java calls that show a toast or send a broadcast. Each
 * Java object is a State record in objects_, and callers hold only a JavaObject with its id and
 * class name. makeText, parse and the Intent constructor create records, setAction and setData
 * fill in an intent, and show and sendBroadcast read a record and pass it on to the toast overlay
 * or the debug log. An unknown class or member, or an argument that does not fit, throws
 * std::runtime_error.
 */
#include "platform/desktop/desktop_java_bridge.hpp"

#include <stdexcept>

namespace pm::platform::desktop {
namespace {

constexpr const char* kToast = "android.widget.Toast";
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kScanAction = "android.intent.action.MEDIA_SCANNER_SCAN_FILE";
constexpr std::int32_t kLengthLong = 1;
constexpr std::int32_t kLengthShort = 0;

// Being [[noreturn]] lets the lookups below end with this call instead of a return value.
[[noreturn]] void missing(const std::string& what) {
    throw std::runtime_error("java bridge: no " + what);
}

// The index counts from 0 and the message from 1: with one argument given, asking for i = 1
// reports "needs 2 arguments". The reference points into args and is valid only as long as args
// is.
const JavaValue& arg(const std::vector<JavaValue>& args, std::size_t i, const std::string& method) {
    if (i >= args.size())
        throw std::runtime_error("java bridge: " + method + " needs " + std::to_string(i + 1) +
                                 " arguments");
    return args[i];
}

template <class T>
const T& argAs(const std::vector<JavaValue>& args, std::size_t i, const std::string& method) {
    // The variant must hold exactly T, as nothing converts between alternatives: a toast's
    // duration has to arrive as std::int32_t.
    const auto* v = std::get_if<T>(&arg(args, i, method));
    if (!v)
        throw std::runtime_error("java bridge: argument " + std::to_string(i + 1) + " of " +
                                 method + " has the wrong type");
    return *v;
}

}  // namespace

DesktopJavaBridge::DesktopJavaBridge(ToastOverlay& toasts, DebugLog& log, const Clock& clock)
    : toasts_(toasts), log_(log), clock_(clock) {
    activity_ = make({kActivityClass, {}, 0, {}, {}});
}

JavaObject DesktopJavaBridge::make(State state) {
    const std::uint64_t id = nextId_++;
    // The class name is copied into the handle first, because the next line moves state away.
    JavaObject o{id, state.className};
    objects_.emplace(id, std::move(state));
    return o;
}

DesktopJavaBridge::State& DesktopJavaBridge::stateOf(const JavaObject& object,
                                                     const std::string& className) {
    const auto it = objects_.find(object.id);
    // An id with no record gets the same message as a null handle.
    if (!object || it == objects_.end()) throw std::runtime_error("java bridge: null object");
    // The class is checked against the stored record, not against the name the handle carries.
    if (it->second.className != className)
        throw std::runtime_error("java bridge: object is a " + it->second.className + ", not a " +
                                 className);
    return it->second;
}

JavaObject DesktopJavaBridge::findClass(const std::string& name) {
    if (name == kToast || name == kIntent || name == kUri || name == kActivityClass)
        return JavaObject{0xC1A55000u + static_cast<std::uint64_t>(name.size()), name};
    missing("class " + name);
}

JavaValue DesktopJavaBridge::getStatic(const JavaObject& cls, const std::string& field) {
    if (cls.className == kToast && field == "LENGTH_LONG") return kLengthLong;
    if (cls.className == kToast && field == "LENGTH_SHORT") return kLengthShort;
    if (cls.className == kIntent && field == "ACTION_MEDIA_SCANNER_SCAN_FILE")
        return std::string(kScanAction);
    missing("static field " + cls.className + "." + field);
}

JavaValue DesktopJavaBridge::callStatic(const JavaObject& cls, const std::string& method,
                                        const std::vector<JavaValue>& args) {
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

JavaObject DesktopJavaBridge::newObject(const std::string& className,
                                        const std::vector<JavaValue>& args) {
    if (className == kIntent) {
        State s{kIntent, {}, 0, {}, {}};
        // Without arguments the action stays empty until setAction fills it.
        if (!args.empty()) s.action = argAs<std::string>(args, 0, "Intent");
        return make(std::move(s));
    }
    missing("constructor " + className);
}

JavaValue DesktopJavaBridge::call(const JavaObject& object, const std::string& method,
                                  const std::vector<JavaValue>& args) {
    if (object.className == kToast && method == "show") {
        // A duration other than LENGTH_LONG, 5 for example, shows for the short time.
        const State& t = stateOf(object, kToast);
        toasts_.show(
            t.text,
            t.duration == kLengthLong ? ToastOverlay::kLongSeconds : ToastOverlay::kShortSeconds,
            clock_.monotonic());
        return {};
    }
    if (object.className == kIntent && method == "setAction") {
        stateOf(object, kIntent).action = argAs<std::string>(args, 0, method);
        // Returning the same handle lets calls be chained; both handles name one record.
        return object;
    }
    if (object.className == kIntent && method == "setData") {
        const JavaObject& uri = argAs<JavaObject>(args, 0, method);
        // The intent keeps a copy of the text, not a link to the Uri record.
        stateOf(object, kIntent).data = stateOf(uri, kUri).text;
        return object;
    }
    if (object.className == kActivityClass && method == "sendBroadcast") {
        const State& intent = stateOf(argAs<JavaObject>(args, 0, method), kIntent);
        if (intent.action == kScanAction)
            log_.log("media scan: " + intent.data);
        else
            log_.log("broadcast: " + intent.action + " " + intent.data);
        return {};
    }
    missing("method " + object.className + "." + method);
}

}  // namespace pm::platform::desktop
