#pragma once
// How deep the brackets of a JSON text nest, outside its strings: what a test expects a reader
// with a nesting cap to make of a text.
#include <algorithm>
#include <cstddef>
#include <string>

namespace testing_support {

inline std::size_t jsonNesting(const std::string& text) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace testing_support
