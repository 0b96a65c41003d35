#pragma once
// The translations of the app's texts for one language, read from a compiled gettext catalog
// (an .mo file, as msgfmt writes it). The English texts are the keys: a text the catalog lacks
// is shown in English. Plural forms follow the catalog's own "Plural-Forms" rule, so a language
// with three forms gets all three.
//
// The reader is the project's own so that every form (desktop, runner, browser) shares it; the
// browser's C library has no gettext. A catalog is outside input: offsets, lengths, the plural
// rule and the size are all checked, and a damaged catalog is refused whole with the reason.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pm::core {

class PluralRule;

// Thrown for a catalog that cannot be used; the message says why.
class CatalogError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class MessageCatalog {
  public:
    // No translations: every text is its English key, plurals by English rules.
    MessageCatalog();
    ~MessageCatalog();
    MessageCatalog(MessageCatalog&&) noexcept;
    MessageCatalog& operator=(MessageCatalog&&) noexcept;

    // A catalog from the bytes of an .mo file. Throws CatalogError.
    [[nodiscard]] static MessageCatalog fromMo(std::string_view bytes);

    // Larger catalogs are refused before they are read: the app's whole catalog is far smaller.
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

    // The translation of `text`, or `text` itself.
    [[nodiscard]] const std::string& text(const std::string& english) const;
    // The form of a text with a count: `singular` and `plural` are the English forms.
    [[nodiscard]] const std::string& plural(const std::string& singular, const std::string& plural,
                                            std::uint64_t n) const;
    // The same two lookups under the name the template's extraction looks for.
    [[nodiscard]] const std::string& tr(const std::string& english) const { return text(english); }
    [[nodiscard]] const std::string& tr(const std::string& singular, const std::string& plural_,
                                        std::uint64_t n) const {
        return plural(singular, plural_, n);
    }
    // The catalog's language as its header names it ("" without one).
    [[nodiscard]] const std::string& language() const { return language_; }
    [[nodiscard]] std::size_t size() const { return texts_.size() + plurals_.size(); }
    // Every translation, for checks of the catalogs themselves.
    [[nodiscard]] const std::unordered_map<std::string, std::string>& texts() const {
        return texts_;
    }
    [[nodiscard]] const std::unordered_map<std::string, std::vector<std::string>>& plurals() const {
        return plurals_;
    }
    // The English plural of each plural entry (the key is the singular).
    [[nodiscard]] const std::unordered_map<std::string, std::string>& englishPlurals() const {
        return englishPlurals_;
    }

  private:
    std::unordered_map<std::string, std::string> texts_;                 // msgid -> msgstr
    std::unordered_map<std::string, std::vector<std::string>> plurals_;  // singular -> forms
    std::unordered_map<std::string, std::string> englishPlurals_;
    std::unique_ptr<PluralRule> rule_;
    std::size_t pluralCount_ = 2;
    std::string language_;
};

// Marks a text for the template where it is written, to be looked up later where it is shown
// (a table of texts, say): it returns the text as it is.
[[nodiscard]] constexpr const char* translatable(const char* english) { return english; }

// No translations: the texts as written. For functions whose catalog is optional.
[[nodiscard]] const MessageCatalog& englishTexts();

// `text` with each "{name}" replaced by its value, e.g. fillIn("{n} days", {{"n", "3"}}). A
// name without a value stays as it is, so a translation's mistake shows rather than vanishes.
[[nodiscard]] std::string fillIn(
    std::string_view text, std::span<const std::pair<std::string_view, std::string>> values);
[[nodiscard]] inline std::string fillIn(
    std::string_view text, std::initializer_list<std::pair<std::string_view, std::string>> values) {
    return fillIn(text, std::span(values.begin(), values.size()));
}

// The count a number as shown stands for, to choose its plural form by: its digits, whatever
// group separators or sign the culture put around them ("1.000" is 1000, "-1" is 1). A count
// too large for the rules counts as many.
[[nodiscard]] std::uint64_t countShownIn(std::string_view shown);

// The plural rule of a catalog header, e.g. "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && ...);".
// The expression is gettext's C subset: n, numbers, ! * / % + - < <= > >= == != && || ?: and
// parentheses. Throws CatalogError on anything else, and on a rule nested deeper than a catalog
// needs.
class PluralRule {
  public:
    explicit PluralRule(std::string_view expression);
    ~PluralRule();
    PluralRule(PluralRule&&) noexcept;
    PluralRule& operator=(PluralRule&&) noexcept;
    // The index of the form for `n`; division by zero gives 0 rather than a crash.
    [[nodiscard]] std::uint64_t operator()(std::uint64_t n) const;

    struct Node;

  private:
    std::unique_ptr<Node> root_;
};

}  // namespace pm::core
