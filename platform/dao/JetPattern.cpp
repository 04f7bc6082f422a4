/*
 * Compiles a LIKE pattern into a flat list of elements and then tests texts against it. Compile
 * must return true before Matches is called, because a failed Compile leaves the elements read so
 * far in the list. Matches walks text and list together, asking MatchesOne about single characters
 * and handling runs itself. It changes nothing in the object, so one compiled pattern serves many
 * texts.
 */
#include "platform/dao/JetPattern.h"

#include "platform/dao/sqltext.h"

namespace {

bool InRange(unsigned char c, const std::pair<unsigned char, unsigned char>& r)
{
    return c >= r.first && c <= r.second;
}

// The upper-case partner of a letter that FoldCase folds.
unsigned char UpperCase(unsigned char c)
{
    // The two cases lie 0x20 apart, so 0x61 'a' gives 0x41 'A'; 0xF7 is left out because it has no
    // partner there.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 0x20);
    return c;
}

} // namespace

bool JetPattern::Compile(std::string_view pattern, std::string& error)
{
    m_elements.clear();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        auto c = static_cast<unsigned char>(pattern[i]);
        if (c == '*') {
            // A run after a run adds nothing, so "a**b" compiles to three elements.
            if (m_elements.empty() || m_elements.back().kind != Kind::AnyRun)
                m_elements.push_back(Element{Kind::AnyRun, 0, false, {}});
        } else if (c == '?') {
            m_elements.push_back(Element{Kind::AnyChar, 0, false, {}});
        } else if (c == '#') {
            m_elements.push_back(Element{Kind::Digit, 0, false, {}});
        } else if (c != '[') {
            m_elements.push_back(Element{Kind::Literal, FoldCase(c), false, {}});
        } else {
            // The first ] closes the list, so ] can't be a member of one.
            std::size_t close = pattern.find(']', i + 1);
            if (close == std::string_view::npos) {
                error = "Invalid pattern string: a bracket is not closed.";
                return false;
            }
            std::string_view list = pattern.substr(i + 1, close - i - 1);
            i = close;
            if (list.empty())
                continue; // [] is the empty string
            Element e{Kind::List, 0, false, {}};
            if (list.front() == '!') {
                e.negated = true;
                list.remove_prefix(1);
            }
            for (std::size_t k = 0; k < list.size(); ++k) {
                auto lo = static_cast<unsigned char>(list[k]);
                auto hi = lo;
                // A range needs a character after the hyphen: "a-z" is one range, while in "a-"
                // the hyphen becomes a member of its own.
                if (k + 2 < list.size() && list[k + 1] == '-') {
                    hi = static_cast<unsigned char>(list[k + 2]);
                    k += 2;
                    if (hi < lo) {
                        error = "Invalid pattern string: a range runs backwards.";
                        return false;
                    }
                }
                e.ranges.emplace_back(lo, hi);
            }
            m_elements.push_back(std::move(e));
        }
    }
    return true;
}

bool JetPattern::MatchesOne(const Element& e, unsigned char c) const
{
    switch (e.kind) {
    case Kind::AnyChar: return true;
    case Kind::Digit: return c >= '0' && c <= '9';
    case Kind::Literal: return FoldCase(c) == e.literal;
    case Kind::List: {
        // A letter is in a list when either of its cases is.
        unsigned char lower = FoldCase(c);
        unsigned char upper = UpperCase(c);
        bool found = false;
        // Ranges are kept as written, so 'B' is found in [a-c] through its lower case.
        for (const auto& r : e.ranges)
            found = found || InRange(c, r) || InRange(lower, r) || InRange(upper, r);
        return found != e.negated;
    }
    case Kind::AnyRun: break;
    }
    return false;
}

bool JetPattern::Matches(std::string_view text) const
{
    // Every element but * takes exactly one character, so the classic
    // two-pointer match with a return to the last * is exact.
    std::size_t t = 0, p = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < m_elements.size() && m_elements[p].kind == Kind::AnyRun) {
            // The run first takes nothing, and its place is remembered for a retry.
            starP = p++;
            starT = t;
        } else if (p < m_elements.size() && MatchesOne(m_elements[p], static_cast<unsigned char>(text[t]))) {
            ++p;
            ++t;
        } else if (starP != std::string_view::npos) {
            // The last run takes one character more and matching restarts behind it. For "*ab" on
            // "aab", the second 'a' fails against 'b', so the run takes the first 'a' and "ab"
            // then fits.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Runs left over at the end of the text match nothing, so "a*" accepts "a".
    while (p < m_elements.size() && m_elements[p].kind == Kind::AnyRun)
        ++p;
    return p == m_elements.size();
}
