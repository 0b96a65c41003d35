/*
 * Walks the candidates in order and parses the first built-in catalog that can be read.
 */
#include "app/texts/user_language.hpp"

#include "app/texts/built_in_catalogs.hpp"

namespace pm::app {

ChosenCatalog chooseCatalog(const std::vector<std::string>& candidates) {
    ChosenCatalog chosen;
    for (const auto& name : candidates) {
        if (name == "en" || name.rfind("en_", 0) == 0) return chosen;
        const auto bytes = builtInCatalog(name);
        if (!bytes) continue;
        try {
            chosen.catalog = core::MessageCatalog::fromMo(*bytes);
            chosen.name = name;
            return chosen;
        } catch (const core::CatalogError& e) {
            // The search goes on, so a later catalog may be returned with this problem still set;
            // another failure overwrites it.
            chosen.problem = "the " + name + " catalog cannot be read: " + e.what();
        }
    }
    return chosen;
}

}  // namespace pm::app
