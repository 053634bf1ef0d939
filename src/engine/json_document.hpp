#pragma once
// Reading JSON that came from outside (a stored file): the whole text must be one document, with
// no byte left over, no NUL byte anywhere (the parser takes one for the end of the text, so
// anything after it would go unread) and no value nested deeper than kMaxJsonDepth. Copying or
// destroying a value recurses through its nesting, so a file nested a million deep would
// overflow the stack long after it was read; refusing it while reading keeps every later walk
// shallow.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Far beyond anything the game writes (its deepest document nests five levels).
inline constexpr std::size_t kMaxJsonDepth = 64;

// Passes every event on to Sax, and stops the parse at an opening bracket that would nest
// deeper than the cap.
template <typename Sax>
class DepthLimitedSax {
  public:
    using json = nlohmann::json;
    explicit DepthLimitedSax(Sax& inner) : inner_(inner) {}

    bool null() { return inner_.null(); }
    bool boolean(bool v) { return inner_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return inner_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return inner_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) {
        return inner_.number_float(v, s);
    }
    bool string(json::string_t& v) { return inner_.string(v); }
    bool binary(json::binary_t& v) { return inner_.binary(v); }
    bool start_object(std::size_t n) { return deeper() && inner_.start_object(n); }
    bool end_object() {
        --depth_;
        return inner_.end_object();
    }
    bool start_array(std::size_t n) { return deeper() && inner_.start_array(n); }
    bool end_array() {
        --depth_;
        return inner_.end_array();
    }
    bool key(json::string_t& k) { return inner_.key(k); }
    bool parse_error(std::size_t at, const std::string& token,
                     const nlohmann::detail::exception& e) {
        return inner_.parse_error(at, token, e);
    }
    // The parse stopped because a value nested too deep.
    bool tooDeep() const { return tooDeep_; }

  private:
    bool deeper() {
        if (++depth_ > kMaxJsonDepth) tooDeep_ = true;
        return !tooDeep_;
    }
    Sax& inner_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
};

// Whether text may be read as a JSON document at all (the checks a parser does not make).
bool plainJsonText(std::string_view text);

// The document, or nothing with why in error: not JSON, not all of the text, a NUL byte, or
// nested deeper than kMaxJsonDepth.
std::optional<nlohmann::json> parseJsonDocument(std::string_view text, std::string& error);

}  // namespace engine
