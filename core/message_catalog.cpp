/*
 * Loads a compiled gettext catalog from bytes into lookup tables and answers with a translation or
 * the English text. In MessageCatalog::fromMo, MoReader hands out bounds-checked views of the
 * bytes, which are copied into the maps, and RuleParser turns the header's plural expression into
 * a tree of Nodes owned by a PluralRule. A failed check throws CatalogError before the catalog is
 * returned, so the caller gets no half-filled one. Later, plural() runs the tree on a count to
 * pick a form; countShownIn() and fillIn() work only on their arguments.
 */
#include "core/message_catalog.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace pm::core {

// ---- the plural rule ------------------------------------------------------------------------

struct PluralRule::Node {
    enum class Op { N, Number, Not, Mul, Div, Mod, Add, Sub, Lt, Le, Gt, Ge, Eq, Ne, And, Or, If };
    Op op = Op::Number;
    std::uint64_t value = 0;
    // How many are set depends on op: none for N and Number, one for Not, three for If, otherwise
    // two. eval() follows them without a null check, so the parser must fill them to match.
    std::array<std::unique_ptr<Node>, 3> kids;

    [[nodiscard]] std::uint64_t eval(std::uint64_t n) const {
        const auto k = [&](std::size_t i) { return kids[i]->eval(n); };
        switch (op) {
            case Op::N:
                return n;
            case Op::Number:
                return value;
            case Op::Not:
                return k(0) == 0 ? 1 : 0;
            case Op::Mul:
                return k(0) * k(1);
            case Op::Div: {
                const std::uint64_t d = k(1);
                return d == 0 ? 0 : k(0) / d;
            }
            case Op::Mod: {
                const std::uint64_t d = k(1);
                return d == 0 ? 0 : k(0) % d;
            }
            case Op::Add:
                return k(0) + k(1);
            case Op::Sub:
                // Unsigned subtraction wraps: 0 - 1 is the largest 64-bit value. As a form index
                // it fails the range check in MessageCatalog::plural, which then takes form 0.
                return k(0) - k(1);
            case Op::Lt:
                return k(0) < k(1) ? 1 : 0;
            case Op::Le:
                return k(0) <= k(1) ? 1 : 0;
            case Op::Gt:
                return k(0) > k(1) ? 1 : 0;
            case Op::Ge:
                return k(0) >= k(1) ? 1 : 0;
            case Op::Eq:
                return k(0) == k(1) ? 1 : 0;
            case Op::Ne:
                return k(0) != k(1) ? 1 : 0;
            case Op::And:
                return (k(0) != 0 && k(1) != 0) ? 1 : 0;
            case Op::Or:
                return (k(0) != 0 || k(1) != 0) ? 1 : 0;
            case Op::If:
                return k(0) != 0 ? k(1) : k(2);
        }
        return 0;
    }
};

namespace {

using Node = PluralRule::Node;
using Op = Node::Op;
using NodePtr = std::unique_ptr<Node>;

// Recursive descent over gettext's C subset, by the usual precedence. Depth is bounded so that a
// hostile rule cannot exhaust the stack.
class RuleParser {
  public:
    explicit RuleParser(std::string_view text) : s_(text) {}

    NodePtr parseAll() {
        NodePtr e = ternary();
        skipSpace();
        // Text left over after a complete expression is an error, so "n 1" is refused instead of
        // being read as n.
        if (i_ != s_.size()) fail("unexpected '" + std::string(1, s_[i_]) + "'");
        return e;
    }

  private:
    // ternary() and unary() each add a level, so a pair of parentheses costs two: 31 pairs around
    // n reach exactly 64, and 32 are refused.
    static constexpr int kMaxDepth = 64;

    [[noreturn]] void fail(const std::string& why) const {
        throw CatalogError("the plural rule cannot be read: " + why);
    }
    void skipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n')) ++i_;
    }
    bool take(std::string_view tok) {
        skipSpace();
        if (s_.substr(i_, tok.size()) != tok) return false;
        // "<" must not take the start of "<=", nor "!" of "!=", nor "=" alone.
        if (tok.size() == 1 && i_ + 1 < s_.size() && s_[i_ + 1] == '=' &&
            (tok == "<" || tok == ">" || tok == "!"))
            return false;
        i_ += tok.size();
        return true;
    }
    static NodePtr make(Op op, NodePtr a = {}, NodePtr b = {}, NodePtr c = {}) {
        auto n = std::make_unique<Node>();
        n->op = op;
        n->kids[0] = std::move(a);
        n->kids[1] = std::move(b);
        n->kids[2] = std::move(c);
        return n;
    }
    // Holds one level while in scope, on every way out of the calling method. If the constructor
    // throws, depth_ stays raised, which does no harm because the parse ends there. A copy would
    // count down twice.
    struct Deeper {
        explicit Deeper(RuleParser& p) : p_(p) {
            if (++p_.depth_ > kMaxDepth) p_.fail("it is nested too deeply");
        }
        ~Deeper() { --p_.depth_; }
        Deeper(const Deeper&) = delete;
        Deeper& operator=(const Deeper&) = delete;
        RuleParser& p_;
    };

    // The last branch is another ternary, so chains group to the right: "n==1 ? 0 : n==2 ? 1 : 2"
    // becomes If(n==1, 0, If(n==2, 1, 2)), and n = 2 yields 1.
    NodePtr ternary() {
        Deeper d(*this);
        NodePtr cond = logicalOr();
        if (!take("?")) return cond;
        NodePtr yes = ternary();
        if (!take(":")) fail("'?' without ':'");
        NodePtr no = ternary();
        return make(Op::If, std::move(cond), std::move(yes), std::move(no));
    }
    // This and the binary levels after it read an operand from the next tighter level, then make
    // it the left child of each operator found. That groups to the left: n / 10 % 10 for 123 is 12
    // % 10, or 2.
    NodePtr logicalOr() {
        NodePtr e = logicalAnd();
        while (take("||")) e = make(Op::Or, std::move(e), logicalAnd());
        return e;
    }
    NodePtr logicalAnd() {
        NodePtr e = equality();
        while (take("&&")) e = make(Op::And, std::move(e), equality());
        return e;
    }
    NodePtr equality() {
        NodePtr e = relation();
        for (;;) {
            if (take("=="))
                e = make(Op::Eq, std::move(e), relation());
            else if (take("!="))
                e = make(Op::Ne, std::move(e), relation());
            else
                return e;
        }
    }
    NodePtr relation() {
        NodePtr e = sum();
        for (;;) {
            if (take("<="))
                e = make(Op::Le, std::move(e), sum());
            else if (take(">="))
                e = make(Op::Ge, std::move(e), sum());
            else if (take("<"))
                e = make(Op::Lt, std::move(e), sum());
            else if (take(">"))
                e = make(Op::Gt, std::move(e), sum());
            else
                return e;
        }
    }
    NodePtr sum() {
        NodePtr e = product();
        for (;;) {
            if (take("+"))
                e = make(Op::Add, std::move(e), product());
            else if (take("-"))
                e = make(Op::Sub, std::move(e), product());
            else
                return e;
        }
    }
    NodePtr product() {
        NodePtr e = unary();
        for (;;) {
            if (take("*"))
                e = make(Op::Mul, std::move(e), unary());
            else if (take("/"))
                e = make(Op::Div, std::move(e), unary());
            else if (take("%"))
                e = make(Op::Mod, std::move(e), unary());
            else
                return e;
        }
    }
    // '!' applies to what directly follows, so "!n % 10" means (!n) % 10. A run of '!' recurses
    // here without passing through ternary(), hence the level counted in this method too.
    NodePtr unary() {
        Deeper d(*this);
        if (take("!")) return make(Op::Not, unary());
        return primary();
    }
    NodePtr primary() {
        skipSpace();
        if (take("(")) {
            NodePtr e = ternary();
            if (!take(")")) fail("'(' without ')'");
            return e;
        }
        if (i_ < s_.size() && s_[i_] == 'n') {
            ++i_;
            return make(Op::N);
        }
        if (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            std::uint64_t v = 0;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
                // Checked before each digit is added, so v ends at 10'000'000'009 at most, far
                // from overflowing 64 bits.
                if (v > 1'000'000'000) fail("a number is too large");
                v = v * 10 + static_cast<std::uint64_t>(s_[i_] - '0');
                ++i_;
            }
            auto n = make(Op::Number);
            n->value = v;
            return n;
        }
        fail(i_ < s_.size() ? "unexpected '" + std::string(1, s_[i_]) + "'" : "it ends early");
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

// ---- the .mo file ---------------------------------------------------------------------------

constexpr std::uint32_t kMagic = 0x950412de;
// kMagic with its four bytes reversed, as it reads when the file's byte order is the opposite of
// this machine's.
constexpr std::uint32_t kMagicSwapped = 0xde120495;

class MoReader {
  public:
    explicit MoReader(std::string_view bytes) : b_(bytes) {
        if (b_.size() < 28) throw CatalogError("the catalog is too short to be one");
        const std::uint32_t magic = raw(0);
        if (magic == kMagic)
            swapped_ = false;
        else if (magic == kMagicSwapped)
            swapped_ = true;
        else
            throw CatalogError("the file is not a compiled message catalog");
        // The upper half is the major revision: 0 and 1 pass, whatever the lower half says.
        if ((u32(4) >> 16) > 1) throw CatalogError("the catalog's format revision is unknown");
    }
    [[nodiscard]] std::uint32_t count() const { return u32(8); }
    [[nodiscard]] std::uint32_t originals() const { return u32(12); }
    [[nodiscard]] std::uint32_t translations() const { return u32(16); }

    // The string described by the table entry at `at` (length, then offset), NUL excluded.
    [[nodiscard]] std::string_view entry(std::uint64_t at) const {
        const std::uint32_t length = u32(at);
        const std::uint32_t offset = u32(at + 4);
        // Summed in 64 bits, because in 32 an offset of 0xffffffff with length 1 would wrap to 1
        // and pass. The extra byte is the closing NUL; NULs within the length are allowed, as they
        // separate plural forms.
        if (static_cast<std::uint64_t>(offset) + length + 1 > b_.size() ||
            b_[offset + length] != '\0')
            throw CatalogError("a text of the catalog lies outside the file");
        return b_.substr(offset, length);
    }
    [[nodiscard]] std::uint32_t u32(std::uint64_t at) const {
        const std::uint32_t v = raw(at);
        if (!swapped_) return v;
        return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
    }

  private:
    [[nodiscard]] std::uint32_t raw(std::uint64_t at) const {
        if (at + 4 > b_.size()) throw CatalogError("a table of the catalog lies outside the file");
        std::uint32_t v = 0;
        std::memcpy(&v, b_.data() + at, 4);
        return v;
    }
    std::string_view b_;
    bool swapped_ = false;
};

// A header field such as "Plural-Forms" from the catalog's header entry.
std::optional<std::string_view> headerField(std::string_view header, std::string_view name) {
    std::size_t pos = 0;
    while (pos < header.size()) {
        std::size_t end = header.find('\n', pos);
        if (end == std::string_view::npos) end = header.size();
        const std::string_view line = header.substr(pos, end - pos);
        // The colon must follow the name directly, so "Language" does not match a "Language-Team:"
        // line.
        if (line.size() > name.size() && line.substr(0, name.size()) == name &&
            line[name.size()] == ':') {
            std::string_view v = line.substr(name.size() + 1);
            while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
            return v;
        }
        pos = end + 1;
    }
    return std::nullopt;
}

// Empty parts are kept so that a part's index stays its form number: "a", NUL, NUL, "c" gives "a",
// "" and "c".
std::vector<std::string> splitAtNul(std::string_view s) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = s.find('\0', pos);
        if (end == std::string_view::npos) {
            parts.emplace_back(s.substr(pos));
            return parts;
        }
        parts.emplace_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
}

}  // namespace

PluralRule::PluralRule(std::string_view expression) : root_(RuleParser(expression).parseAll()) {}
// Defaulted here because the header only declares Node, and destroying the unique_ptr needs the
// full type. A moved-from rule has no root_ and must not be called.
PluralRule::~PluralRule() = default;
PluralRule::PluralRule(PluralRule&&) noexcept = default;
PluralRule& PluralRule::operator=(PluralRule&&) noexcept = default;
std::uint64_t PluralRule::operator()(std::uint64_t n) const {
    return root_->eval(n);
}

// Form 0 for a count of 1 and form 1 otherwise, matching the initial pluralCount_ of 2. A loaded
// catalog keeps this rule when its header has no Plural-Forms field.
MessageCatalog::MessageCatalog() : rule_(std::make_unique<PluralRule>("n != 1")) {}
MessageCatalog::~MessageCatalog() = default;
MessageCatalog::MessageCatalog(MessageCatalog&&) noexcept = default;
MessageCatalog& MessageCatalog::operator=(MessageCatalog&&) noexcept = default;

MessageCatalog MessageCatalog::fromMo(std::string_view bytes) {
    if (bytes.size() > kMaxBytes) throw CatalogError("the catalog is larger than any of ours");
    const MoReader mo(bytes);
    const std::uint64_t n = mo.count();
    // Each entry takes 8 bytes in each of the two tables.
    if (n > bytes.size() / 16) throw CatalogError("the catalog names more texts than it holds");
    MessageCatalog cat;
    for (std::uint64_t i = 0; i < n; ++i) {
        const std::string_view id = mo.entry(mo.originals() + i * 8);
        const std::string_view str = mo.entry(mo.translations() + i * 8);
        // The empty key marks the catalog's header, whose text is a set of fields and not a
        // translation, so it goes into none of the maps.
        if (id.empty()) {
            if (const auto lang = headerField(str, "Language")) cat.language_ = std::string(*lang);
            if (const auto forms = headerField(str, "Plural-Forms")) {
                // "plural=" is looked for after "nplurals=", so they must come in that order.
                // Without the first, adding 9 to npos would wrap, hence the 0.
                const std::size_t np = forms->find("nplurals=");
                const std::size_t pl =
                    forms->find("plural=", np == std::string_view::npos ? 0 : np + 9);
                if (np == std::string_view::npos || pl == std::string_view::npos)
                    throw CatalogError("the catalog's plural forms cannot be read");
                // "3; " reads as 3, while text without a number reads as 0 and is refused below.
                // The copy supplies the closing NUL that strtoul needs and a view does not
                // promise.
                const std::size_t count = static_cast<std::size_t>(
                    std::strtoul(std::string(forms->substr(np + 9, 3)).c_str(), nullptr, 10));
                if (count < 1 || count > 6)
                    throw CatalogError("the catalog's number of plural forms is not 1 to 6");
                std::string_view expr = forms->substr(pl + 7);
                if (const std::size_t semi = expr.find(';'); semi != std::string_view::npos)
                    expr = expr.substr(0, semi);
                cat.rule_ = std::make_unique<PluralRule>(expr);
                cat.pluralCount_ = count;
            }
            continue;
        }
        if (str.empty()) continue;  // untranslated: the English key shows
        // A NUL in the key marks a plural entry: "day", NUL, "days" is stored under "day", with
        // "days" kept as the English plural. When a key repeats, the later entry replaces the
        // earlier.
        if (const std::size_t nul = id.find('\0'); nul != std::string_view::npos) {
            const std::string singular(id.substr(0, nul));
            cat.plurals_[singular] = splitAtNul(str);
            cat.englishPlurals_[singular] = std::string(id.substr(nul + 1));
        } else {
            cat.texts_[std::string(id)] = std::string(str);
        }
    }
    return cat;
}

const MessageCatalog& englishTexts() {
    static const MessageCatalog english;
    return english;
}

std::uint64_t countShownIn(std::string_view shown) {
    constexpr std::uint64_t kMany = 1'000'000'000'000;
    std::uint64_t n = 0;
    for (const char c : shown) {
        if (c < '0' || c > '9') continue;
        // Tested before multiplying, so n never exceeds 9'999'999'999'999; one more digit returns
        // kMany instead. Text without digits gives 0. The text must show a whole number, since
        // "1.5" would count as 15.
        if (n >= kMany) return kMany;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

// Works in one pass from left to right and does not search inserted values again, so a value
// containing "{n}" appears as it is. With only n = 3 given, "{n} of {m}" becomes "3 of {m}".
std::string fillIn(std::string_view text,
                   std::span<const std::pair<std::string_view, std::string>> values) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('{', pos);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view name = text.substr(open + 1, close - open - 1);
        out.append(text.substr(pos, open - pos));
        const auto v = std::find_if(values.begin(), values.end(),
                                    [&](const auto& kv) { return kv.first == name; });
        if (v != values.end())
            out += v->second;
        else
            out.append(text.substr(open, close - open + 1));
        pos = close + 1;
    }
    out.append(text.substr(pos));
    return out;
}

// The result refers to the catalog's own string or to the argument itself, so it must not be kept
// beyond the life of either, nor beyond the statement when the argument is a temporary.
const std::string& MessageCatalog::text(const std::string& english) const {
    const auto it = texts_.find(english);
    return it == texts_.end() || it->second.empty() ? english : it->second;
}

const std::string& MessageCatalog::plural(const std::string& singular, const std::string& plural,
                                          std::uint64_t n) const {
    const auto it = plurals_.find(singular);
    if (it != plurals_.end()) {
        std::uint64_t form = (*rule_)(n);
        if (form >= pluralCount_) form = 0;
        // An entry may hold fewer forms than the header declares, or empty ones. The English form
        // is then chosen by n alone, not by the catalog's rule.
        if (form < it->second.size() && !it->second[form].empty()) return it->second[form];
    }
    return n == 1 ? singular : plural;
}

}  // namespace pm::core
