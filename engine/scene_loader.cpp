#include "engine/scene_loader.hpp"

#include "core/file_io.hpp"

#include "engine/scene_builder.hpp"
#include "engine/style_json.hpp"

namespace pm::engine {

namespace detail {

// Scene files and their pictures are a few kilobytes; the limit stops a link to a device or a
// runaway file from being read at all.
constexpr std::size_t kMaxAssetBytes = 16u << 20;

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    return core::readAllBytes(file, kMaxAssetBytes);
}

void Builder::readStyles(const json& doc, Scene& scene) {
    auto merge = [&](const json& sheet, const std::string& where) {
        try {
            for (auto& [name, style] : parseStyleSheet(sheet)) scene.styles[name] = style;
        } catch (const std::exception& e) {
            problems.push_back(where + ": " + e.what());
        }
    };
    if (doc.contains("styleSheets")) {
        for (const auto& f : doc["styleSheets"]) {
            const std::string name = f.is_string() ? f.get<std::string>() : "";
            try {
                const auto bytes = readBytes(assetDir_ / name);
                merge(json::parse(bytes.begin(), bytes.end()), "style sheet '" + name + "'");
            } catch (const json::exception& e) {
                problems.push_back("style sheet '" + name + "': " + e.what());
            } catch (const std::exception&) {
                problems.push_back("missing asset '" + name + "' (style sheet)");
            }
        }
    }
    if (doc.contains("styles")) merge(doc["styles"], "styles");
}

namespace {

// Any list may hold {"include": "views/home.json"}: the file's widget, controller or list of
// them stands in its place. Views live in files of their own this way, so the scene stays
// readable and people working on different views do not edit the same lines.
constexpr int kMaxIncludeDepth = 8;
// Depth alone does not bound the work: a file that includes itself a few times at each level
// is read millions of times within eight levels. The scene has a few dozen files.
constexpr int kMaxIncludedFiles = 500;
constexpr std::size_t kMaxIncludedBytes = 8u << 20;

struct IncludeBudget {
    int files = 0;
    std::size_t bytes = 0;
    bool spent = false;  // said once; every include after it is dropped
};

void expandIncludes(json& node, const std::filesystem::path& assetDir,
                    std::vector<std::string>& problems, int depth, IncludeBudget& budget) {
    if (node.is_object()) {
        for (auto& [key, value] : node.items())
            expandIncludes(value, assetDir, problems, depth, budget);
        return;
    }
    if (!node.is_array()) return;
    json expanded = json::array();
    for (auto& item : node) {
        const bool isInclude = item.is_object() && item.size() == 1 && item.contains("include");
        if (!isInclude) {
            expandIncludes(item, assetDir, problems, depth, budget);
            expanded.push_back(std::move(item));
            continue;
        }
        const std::string name = item["include"].is_string() ? item["include"].get<std::string>() : "";
        const std::filesystem::path rel(name);
        bool leaves = rel.empty() || rel.is_absolute();
        for (const auto& part : rel)
            if (part == "..") leaves = true;
        if (leaves) {
            problems.push_back("include '" + name + "': not a file inside the asset folder");
            continue;
        }
        if (depth >= kMaxIncludeDepth) {
            problems.push_back("include '" + name + "': included more than " +
                               std::to_string(kMaxIncludeDepth) + " levels deep (a cycle?)");
            continue;
        }
        if (budget.spent) continue;
        if (budget.files >= kMaxIncludedFiles) {
            budget.spent = true;
            problems.push_back("include '" + name + "': more than " +
                               std::to_string(kMaxIncludedFiles) +
                               " included files in all (a file included again and again?)");
            continue;
        }
        json content;
        try {
            const auto bytes = readBytes(assetDir / rel);
            ++budget.files;
            budget.bytes += bytes.size();
            if (budget.bytes > kMaxIncludedBytes) {
                budget.spent = true;
                problems.push_back("include '" + name + "': the included files hold more than " +
                                   std::to_string(kMaxIncludedBytes >> 20) + " MiB in all");
                continue;
            }
            content = json::parse(bytes.begin(), bytes.end());
        } catch (const json::exception& e) {
            problems.push_back("include '" + name + "': " + e.what());
            continue;
        } catch (const std::exception&) {
            problems.push_back("missing asset '" + name + "' (include)");
            continue;
        }
        expandIncludes(content, assetDir, problems, depth + 1, budget);
        if (content.is_array())
            for (auto& c : content) expanded.push_back(std::move(c));
        else
            expanded.push_back(std::move(content));
    }
    node = std::move(expanded);
}

}  // namespace

LoadedScene Builder::build(const json& original) {
    LoadedScene out;
    json doc = original;
    IncludeBudget budget;
    expandIncludes(doc, assetDir_, problems, 0, budget);
    if (!doc.is_object() || !doc.contains("root")) {
        problems.push_back("the scene needs a \"root\" widget");
        return out;
    }
    for (const auto& [key, value] : doc.items())
        if (key != "root" && key != "styles" && key != "styleSheets" && key != "controllers")
            problems.push_back("unknown key '" + key + "' at the top of the scene");
    auto root = buildWidget(doc["root"], "");
    if (!root) return out;
    out.scene = std::make_unique<Scene>(std::move(root));
    readStyles(doc, *out.scene);
    json controllers = doc.value("controllers", json::array());
    if (!controllers.is_array()) {
        problems.push_back("'controllers' must be a list");
        controllers = json::array();
    }
    for (const auto& c : controllers) buildController(c, *out.scene, out);
    for (const auto& c : controllers) {
        if (!c.is_object() || !c.contains("class") || !c["class"].is_string()) continue;
        const std::string cls = c["class"].get<std::string>();
        for (auto& made : out.controllers)
            if (made->name() == cls) bindController(*made, c, *out.scene, out);
    }
    wireEvents(*out.scene, out);
    // Styles named by widgets must exist (a typo would silently give the default look).
    std::function<void(const Widget&)> checkStyles = [&](const Widget& w) {
        if (!w.style.empty() && !out.scene->styles.contains(w.style))
            problems.push_back("widget '" + w.path() + "': unknown style '" + w.style + "'");
        for (const auto& c : w.children()) checkStyles(*c);
    };
    checkStyles(out.scene->root());
    return out;
}

}  // namespace detail

namespace {

std::string joinProblems(const std::vector<std::string>& problems) {
    std::string out = "the scene has " + std::to_string(problems.size()) +
                      (problems.size() == 1 ? " problem:" : " problems:");
    for (const auto& p : problems) out += "\n  " + p;
    return out;
}

}  // namespace

SceneError::SceneError(std::vector<std::string> problems)
    : std::runtime_error(joinProblems(problems)), problems_(std::move(problems)) {}

LoadedScene SceneLoader::loadText(std::string_view text, const std::filesystem::path& assetDir,
                                  const ControllerRegistry& registry,
                                  const platform::Services& services) {
    detail::json doc;
    try {
        doc = detail::json::parse(text);
    } catch (const detail::json::exception& e) {
        // A parse error, or out_of_range for a number too large for a double.
        throw SceneError({std::string("not valid JSON: ") + e.what()});
    }
    detail::Builder b(assetDir, registry, services);
    LoadedScene out;
    try {
        out = b.build(doc);
    } catch (const std::exception& e) {
        // The builder reports what it foresees; anything else still comes out as a problem, so
        // that a caller meets one kind of failure.
        b.problems.push_back(std::string("cannot read the scene: ") + e.what());
    }
    if (!b.problems.empty()) throw SceneError(std::move(b.problems));
    return out;
}

LoadedScene SceneLoader::loadFile(const std::filesystem::path& file,
                                  const ControllerRegistry& registry,
                                  const platform::Services& services) {
    const auto bytes = detail::readBytes(file);
    try {
        return loadText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        file.parent_path(), registry, services);
    } catch (const SceneError& e) {
        std::vector<std::string> named;
        for (const auto& p : e.problems()) named.push_back(file.filename().string() + ": " + p);
        throw SceneError(std::move(named));
    }
}

}  // namespace pm::engine