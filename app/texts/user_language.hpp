#pragma once
// The catalog for the user's language: the first of the candidate names that Pressmark has a
// catalog for. English is what the texts are written in, so an English candidate ends the search
// with no catalog ("en:de" means English first).

#include <string>
#include <vector>

#include "core/message_catalog.hpp"

namespace pm::app {

struct ChosenCatalog {
    core::MessageCatalog catalog;  // empty: English
    std::string name;              // the catalog taken, "" for English
    std::string problem;           // a built-in catalog that could not be read, for the log
};

[[nodiscard]] ChosenCatalog chooseCatalog(const std::vector<std::string>& candidates);

}  // namespace pm::app
