#include "engine/services.hpp"

#include <string_view>

namespace engine {

Random::Random() : gen_(std::random_device{}()) {}

void Random::seed(std::uint32_t s) {
    gen_.seed(s);
}

int Random::range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

float Random::range(float a, float b) {
    if (b <= a) return a;
    // Inclusive of both ends: draw on a fine integer lattice over [0, 1].
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
    float t = static_cast<float>(d(gen_)) / static_cast<float>(kSteps);
    float v = a + (b - a) * t;
    return v > b ? b : v;
}

namespace {
constexpr std::size_t kMaxUrlLength = 2048;

bool isSchemeChar(char c, bool first) {
    bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return alpha || (!first && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Bytes a link never holds as they are: controls, space, non-ASCII, and the characters that are
// not allowed unescaped in a URL. Quotes and angle brackets are how a link breaks out of where it
// is put.
bool forbiddenInUrl(char ch) {
    auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7F) return true;
    return std::string_view("\"<>\\^`{|}").find(ch) != std::string_view::npos;
}

// A host name, an IPv4 address or a bracketed IPv6 one, with an optional port.
bool validHost(std::string_view h) {
    if (h.empty()) return false;
    if (auto at = h.rfind('@'); at != std::string_view::npos) h = h.substr(at + 1);
    if (h.empty()) return false;
    if (h.front() == '[') {
        auto close = h.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : h.substr(1, close - 1))
            if (!((c >= '0' && c <= '9') || (lower(c) >= 'a' && lower(c) <= 'f') || c == ':' ||
                  c == '.'))
                return false;
        h = h.substr(close + 1);
        if (h.empty()) return true;
        if (h.front() != ':') return false;
        h = h.substr(1);
        return !h.empty() && h.find_first_not_of("0123456789") == std::string_view::npos;
    }
    auto colon = h.find(':');
    std::string_view name = h.substr(0, colon);
    if (name.empty() || name.front() == '.' || name.front() == '-') return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (lower(c) >= 'a' && lower(c) <= 'z') || c == '-' ||
              c == '.'))
            return false;
    if (colon == std::string_view::npos) return true;
    std::string_view port = h.substr(colon + 1);
    return !port.empty() && port.size() <= 5 &&
           port.find_first_not_of("0123456789") == std::string_view::npos;
}
}  // namespace

// Links come from configuration and, through the promotion panel, from downloads: the URL is
// parsed, not prefix-matched, before the system is asked to open it.
bool Platform::allowedUrl(const std::string& url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    for (char c : url)
        if (forbiddenInUrl(c)) return false;
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        if (!isSchemeChar(url[i], i == 0)) return false;
        scheme += lower(url[i]);
    }
    std::string_view rest = std::string_view(url).substr(colon + 1);
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (scheme == "http" || scheme == "https") return validHost(authority);
    // The stores' own schemes name a page of the store: something must follow.
    if (scheme == "market" || scheme == "itms-apps") return !rest.empty() && !authority.empty();
    return false;
}

}  // namespace engine
