#pragma once

// A pattern of the LIKE operator in the system's statements, with the
// engine's wildcards: * any run of characters, ? any one character, # one
// digit, [abc] one of a list, [a-z] one of a range, [!...] one character not
// in the list. Inside brackets * ? # and [ stand for themselves; - at the
// start or end of a list stands for itself; [] matches nothing (an empty
// string). Letters match without regard to case (see FoldCase), on the 8-bit
// text.

#include <string>
#include <string_view>
#include <vector>

class JetPattern {
public:
    // Compiles a pattern. Returns false, with the reason in `error`, for an
    // unclosed bracket or a range that runs backwards.
    bool Compile(std::string_view pattern, std::string& error);
    bool Matches(std::string_view text) const;

private:
    enum class Kind { AnyRun, AnyChar, Digit, Literal, List };
    struct Element {
        Kind kind;
        unsigned char literal = 0;
        bool negated = false;
        std::vector<std::pair<unsigned char, unsigned char>> ranges; // inclusive, as written
    };

    bool MatchesOne(const Element& e, unsigned char c) const;

    std::vector<Element> m_elements;
};
