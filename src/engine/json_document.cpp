#include "engine/json_document.hpp"

namespace engine {

bool plainJsonText(std::string_view text) {
    // Inside a string a NUL must be escaped, and outside one it is no JSON at all.
    return text.find('\0') == std::string_view::npos;
}

std::optional<nlohmann::json> parseJsonDocument(std::string_view text, std::string& error) {
    if (!plainJsonText(text)) {
        error = "a NUL byte in the text";
        return std::nullopt;
    }
    nlohmann::json doc;
    nlohmann::detail::json_sax_dom_parser<nlohmann::json> dom(doc, false);
    DepthLimitedSax<decltype(dom)> limited(dom);
    const bool ok = nlohmann::json::sax_parse(text, &limited);
    if (limited.tooDeep()) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    if (!ok || dom.is_errored()) {
        error = "not JSON";
        return std::nullopt;
    }
    return doc;
}

}  // namespace engine
