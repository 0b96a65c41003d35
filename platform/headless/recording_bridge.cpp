/*
 * Plays the Java side for a small set of Android operations: showing a toast, parsing a URI,
 * filling an intent and sending a broadcast. A handle carries only an id and a class name; the
 * state behind it sits in fields_ under that id, so copies of a handle refer to one object.
 * Objects made by findClass, callStatic and newObject are passed back to later calls, which read
 * the fields stored earlier. A request is logged before its names and arguments are checked, so a
 * refused one still leaves its line.
 */
#include "platform/headless/recording_bridge.hpp"

#include <stdexcept>

namespace pm::platform::headless {

namespace {
constexpr const char* kToast = "android.widget.Toast";
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kUri = "android.net.Uri";
constexpr const char* kClass = "java.lang.Class";
constexpr const char* kActivity = "app.pressmark.MainActivity";
constexpr const char* kScanAction = "android.intent.action.MEDIA_SCANNER_SCAN_FILE";

// A missing argument and one of the wrong kind give the same error, which names the call and the
// position counted from 0. The reference returned points into args, so it is valid only as long as
// that vector is.
const std::string& text(const std::vector<JavaValue>& args, std::size_t i, const char* what) {
    if (i >= args.size() || !std::holds_alternative<std::string>(args[i]))
        throw std::runtime_error(std::string(what) + ": argument " + std::to_string(i) + " must be a string");
    return std::get<std::string>(args[i]);
}
}  // namespace

// Strings are quoted, so the text "5" and the number 5 stay distinct in the log. A null handle
// reads the same as an absent value.
std::string RecordingBridge::describe(const JavaValue& v) {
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

// Gives out the next id and stores nothing; the entry in fields_ appears only when a caller writes
// to it.
JavaObject RecordingBridge::make(const std::string& className) {
    return JavaObject{nextId_++, className};
}

JavaObject RecordingBridge::findClass(const std::string& name) {
    calls.push_back("findClass " + name);
    if (name != kToast && name != kIntent && name != kUri)
        throw std::runtime_error("no Java class " + name);
    // The handle's className is java.lang.Class for each class found. Which class it stands for is
    // kept in its "name" field, where getStatic and callStatic look it up.
    JavaObject cls = make(kClass);
    fields_[cls.id]["name"] = name;
    return cls;
}

JavaValue RecordingBridge::getStatic(const JavaObject& cls, const std::string& field) {
    const auto& name = std::get<std::string>(fields_.at(cls.id).at("name"));
    calls.push_back("getStatic " + name + "." + field);
    if (name == kToast && field == "LENGTH_LONG") return kLengthLong;
    if (name == kToast && field == "LENGTH_SHORT") return kLengthShort;
    if (name == kIntent && field == "ACTION_MEDIA_SCANNER_SCAN_FILE") return std::string(kScanAction);
    throw std::runtime_error("no static field " + name + "." + field);
}

JavaValue RecordingBridge::callStatic(const JavaObject& cls, const std::string& method,
                                      const std::vector<JavaValue>& args) {
    const auto& name = std::get<std::string>(fields_.at(cls.id).at("name"));
    std::string line = "callStatic " + name + "." + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + describe(args[i]);
    calls.push_back(line + ")");
    if (name == kToast && method == "makeText") {
        // The duration must already be an int32 here, because show() later reads it back with
        // std::get. The text argument is checked by text() when it is stored.
        if (args.size() != 3 || !std::holds_alternative<JavaObject>(args[0]) ||
            !std::holds_alternative<std::int32_t>(args[2]))
            throw std::runtime_error("Toast.makeText(context, text, duration)");
        JavaObject toast = make(kToast);
        fields_[toast.id]["text"] = text(args, 1, "Toast.makeText");
        fields_[toast.id]["duration"] = args[2];
        return toast;
    }
    if (name == kUri && method == "parse") {
        JavaObject uri = make(kUri);
        fields_[uri.id]["text"] = text(args, 0, "Uri.parse");
        return uri;
    }
    throw std::runtime_error("no static method " + name + "." + method);
}

JavaObject RecordingBridge::newObject(const std::string& className, const std::vector<JavaValue>& args) {
    calls.push_back("new " + className + "(" + std::to_string(args.size()) + " args)");
    // An intent starts bare and gets its contents through setAction and setData, so constructor
    // arguments are refused.
    if (className != kIntent || !args.empty()) throw std::runtime_error("cannot construct " + className);
    return make(kIntent);
}

JavaValue RecordingBridge::call(const JavaObject& object, const std::string& method,
                                const std::vector<JavaValue>& args) {
    std::string line = "call " + describe(object) + "." + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) line += (i ? ", " : "") + describe(args[i]);
    calls.push_back(line + ")");
    // This must come before fields_ is indexed, since indexing would create an entry for id 0.
    if (!object) throw std::runtime_error("call on null");
    auto& f = fields_[object.id];
    if (object.className == kToast && method == "show") {
        const auto& t = std::get<std::string>(f.at("text"));
        // The text is recorded before onToast runs, so the hook already finds it in the list.
        toasts.push_back(t);
        onToast(t, std::get<std::int32_t>(f.at("duration")));
        return {};
    }
    if (object.className == kIntent && method == "setAction") {
        f["action"] = text(args, 0, "Intent.setAction");
        // Returns the handle it was called on, so calls can be chained as with Android's own
        // Intent setters.
        return object;
    }
    if (object.className == kIntent && method == "setData") {
        if (args.size() != 1 || !std::holds_alternative<JavaObject>(args[0]))
            throw std::runtime_error("Intent.setData(uri)");
        // The intent keeps the text that Uri.parse stored, not the URI handle, so sendBroadcast
        // needs no second lookup.
        f["data"] = std::get<std::string>(fields_.at(std::get<JavaObject>(args[0]).id).at("text"));
        return object;
    }
    if (object.className == kActivity && method == "sendBroadcast") {
        if (args.size() != 1 || !std::holds_alternative<JavaObject>(args[0]))
            throw std::runtime_error("sendBroadcast(intent)");
        auto& intent = fields_.at(std::get<JavaObject>(args[0]).id);
        // An intent may have only one of the two set. Asking contains() first keeps the read from
        // adding a field to it.
        const std::string action = intent.contains("action") ? std::get<std::string>(intent["action"]) : "";
        const std::string data = intent.contains("data") ? std::get<std::string>(intent["data"]) : "";
        broadcasts.push_back(action + " " + data);
        onBroadcast(action, data);
        return {};
    }
    throw std::runtime_error("no method " + object.className + "." + method);
}

JavaObject RecordingBridge::currentActivity() {
    calls.push_back("currentActivity");
    // Made on first use and then kept, so later calls give the same id.
    if (!activity_) activity_ = make(kActivity);
    return activity_;
}

}  // namespace pm::platform::headless
