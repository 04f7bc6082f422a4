/*
 * Turns a text into measured lines: it splits the paragraphs, strips the '&' markers, wraps, cuts
 * what is too wide and then measures, in that order, because each step works on the bytes the one
 * before it left. Layout drives these steps, and widths go through one Measurer, so the widths
 * that choose a break or a cut agree with those reported in the lines. Nothing is kept between
 * calls.
 */
#include "platform/gdi/winapi/TextLayout.h"

#include "platform/gdi/winapi/wingdi.h"

#include <algorithm>

namespace {

// A paragraph after prefix processing: the bytes shown and which one is underlined.
struct Shown {
    // `prefix` is an index into `text` with the markers already gone; -1 means no character is
    // underlined.
    std::string text;
    int prefix = -1;
};

Shown StripPrefixes(const std::string& in, bool prefixes)
{
    Shown out;
    if (!prefixes) {
        out.text = in;
        return out;
    }
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '&' && i + 1 < in.size()) {
            ++i;
            // Taken before the character is appended, so the size is its index: "&File" gives
            // "File" with prefix 0. A later marker replaces an earlier one, while "&&" leaves the
            // prefix alone.
            if (in[i] != '&')
                out.prefix = static_cast<int>(out.text.size());
        } else if (in[i] == '&') {
            continue;   // a lone '&' at the end shows nothing
        }
        out.text += in[i];
    }
    return out;
}

class Measurer {
public:
    // A tab width below 1 is raised to 1 because Width and Runs divide by it.
    Measurer(const TextLayout::Measure& m, bool tabs, int tabWidth)
        : m_measure(m), m_tabs(tabs), m_tabWidth(std::max(1, tabWidth))
    {
    }

    // Width of bytes [0, n) of `s`, with tabs expanded from x = 0.
    int Width(const std::string& s, std::size_t n) const
    {
        if (!m_tabs)
            return n ? m_measure(s.data(), static_cast<int>(n)) : 0;
        int x = 0;
        std::size_t start = 0;
        // Going on to i == n lets the last stretch be measured like those that end at a tab.
        for (std::size_t i = 0; i <= n; ++i) {
            if (i == n || s[i] == '\t') {
                if (i > start)
                    x += m_measure(s.data() + start, static_cast<int>(i - start));
                // A tab moves to the next stop beyond x, even when x is on a stop: with stops
                // every 40, 35 goes to 40 and 40 goes to 80.
                if (i < n)
                    x = (x / m_tabWidth + 1) * m_tabWidth;
                start = i + 1;
            }
        }
        return x;
    }

    // The tab arithmetic has to stay the same as in Width, or the run offsets would no longer
    // match the line's width and underline position.
    std::vector<TextLayout::Run> Runs(const std::string& s) const
    {
        std::vector<TextLayout::Run> runs;
        if (!m_tabs) {
            if (!s.empty())
                runs.push_back({0, s});
            return runs;
        }
        int x = 0;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= s.size(); ++i) {
            if (i == s.size() || s[i] == '\t') {
                if (i > start) {
                    runs.push_back({x, s.substr(start, i - start)});
                    x += m_measure(s.data() + start, static_cast<int>(i - start));
                }
                if (i < s.size())
                    x = (x / m_tabWidth + 1) * m_tabWidth;
                start = i + 1;
            }
        }
        return runs;
    }

    int Raw(const char* p, int n) const { return n > 0 ? m_measure(p, n) : 0; }

private:
    // Held by reference, so a Measurer must not outlive the function it was given.
    const TextLayout::Measure& m_measure;
    bool m_tabs;
    int m_tabWidth;
};

// Greedy word wrap of one paragraph into pieces [start, end) of its bytes.
std::vector<std::pair<std::size_t, std::size_t>> Wrap(const std::string& s, int width, const Measurer& m)
{
    // With 10 per byte and width 50, "aa bb cc" gives [0, 5) and [6, 8): "aa bb" is exactly 50 and
    // fits, and adding " cc" makes 80.
    std::vector<std::pair<std::size_t, std::size_t>> lines;
    std::size_t start = 0;
    while (start < s.size()) {
        std::size_t end = start;       // end of the last word that fits
        std::size_t pos = start;
        while (pos < s.size()) {
            std::size_t wordEnd = pos;
            while (wordEnd < s.size() && s[wordEnd] == ' ')
                ++wordEnd;
            while (wordEnd < s.size() && s[wordEnd] != ' ')
                ++wordEnd;
            // Measured again from the line's start, so tab stops fall where they will once the
            // piece is a line of its own.
            const std::string piece = s.substr(start, wordEnd - start);
            if (end > start && m.Width(piece, piece.size()) > width)
                break;
            end = wordEnd;
            pos = wordEnd;
            if (m.Width(piece, piece.size()) > width)
                break;   // one word wider than the line stays whole
        }
        if (end == start)
            end = s.size();
        lines.emplace_back(start, end);
        start = end;
        // The spaces at a break belong to neither line; spaces that open the paragraph stay.
        while (start < s.size() && s[start] == ' ')
            ++start;
    }
    // An empty paragraph still gives one empty line, so blank lines keep their height in the
    // result.
    if (lines.empty())
        lines.emplace_back(0, 0);
    return lines;
}

void CutWithEllipsis(std::string* text, int width, const Measurer& m)
{
    if (m.Width(*text, text->size()) <= width)
        return;
    std::string base = *text;
    // Drops one byte at a time until the rest fits with its dots: at 10 per byte and width 60,
    // "abcdefgh" becomes "abc...". When nothing fits, the dots stand alone, even if they are wider
    // than `width`.
    while (!base.empty()) {
        base.pop_back();
        const std::string tryText = base + "...";
        if (m.Width(tryText, tryText.size()) <= width) {
            *text = tryText;
            return;
        }
    }
    *text = "...";
}

}  // namespace

std::vector<TextLayout::Line> TextLayout::Layout(const char* text, int length, UINT format, int width, int tabWidth,
                                                 const Measure& measure)
{
    std::vector<Line> out;
    if (!text || length <= 0)
        return out;
    const Measurer m(measure, (format & DT_EXPANDTABS) != 0, tabWidth);
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool ellipsis = (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) != 0;

    std::vector<std::string> paragraphs;
    if (single) {
        paragraphs.emplace_back(text, static_cast<std::size_t>(length));
    } else {
        std::string cur;
        for (int i = 0; i < length; ++i) {
            const char c = text[i];
            if (c == '\r' || c == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
                if (c == '\r' && i + 1 < length && text[i + 1] == '\n')
                    ++i;
                continue;
            }
            cur += c;
        }
        // A break at the very end adds no empty line: "a\n" is one paragraph, "a\n\nb" is three.
        if (!cur.empty() || paragraphs.empty())
            paragraphs.push_back(cur);
    }

    for (const std::string& para : paragraphs) {
        const Shown shown = StripPrefixes(para, (format & DT_NOPREFIX) == 0);
        std::vector<std::pair<std::size_t, std::size_t>> pieces;
        if ((format & DT_WORDBREAK) && !single)
            pieces = Wrap(shown.text, width, m);
        else
            pieces.emplace_back(0, shown.text.size());
        for (const auto& [start, end] : pieces) {
            Line line;
            std::string s = shown.text.substr(start, end - start);
            if (ellipsis)
                CutWithEllipsis(&s, width, m);
            // The prefix belongs to one piece of the paragraph at most, and a cut may have
            // shortened that piece to before it.
            if (shown.prefix >= 0 && std::size_t(shown.prefix) >= start && std::size_t(shown.prefix) < end &&
                std::size_t(shown.prefix) - start < s.size()) {
                const std::size_t at = std::size_t(shown.prefix) - start;
                // Both edges are measured from the line's start, so tabs ahead of the character
                // are counted.
                line.underlineX = m.Width(s, at);
                line.underlineWidth = m.Width(s, at + 1) - line.underlineX;
            }
            line.width = m.Width(s, s.size());
            line.runs = m.Runs(s);
            out.push_back(std::move(line));
        }
    }
    return out;
}
