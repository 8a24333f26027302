/*
 * Compares text and matches LIKE patterns without regard to letter case. A pattern is folded and
 * parsed once into tokens; each text is then folded and run through one shared matcher, which
 * reads characters through a callable so that UTF-16 and ASCII input need no common buffer. Plain
 * text between two stars skips the tokens for a direct substring search.
 */
#include "GeneralText.h"

#include <algorithm>

#include <QList>
#include <QString>
#include <vector>

namespace platform::dao {

int compareGeneral(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive);
}

struct LikePattern::Token {
    enum Kind { AnyRun, AnyChar, Digit, Literal, Set };
    explicit Token(Kind k, char32_t c = 0) : kind(k), literal(c) {}

    Kind kind;
    char32_t literal = 0;
    bool negated = false;
    std::vector<std::pair<char32_t, char32_t>> ranges;

    bool matches(char32_t c) const {
        switch (kind) {
            case AnyChar:
                return true;
            case Digit:
                return c >= U'0' && c <= U'9';
            case Literal:
                return c == literal;
            case Set: {
                bool inSet = false;
                for (const auto& [low, high] : ranges) {
                    inSet = inSet || (c >= low && c <= high);
                }
                return inSet != negated;
            }
            case AnyRun:
                break;
        }
        return false;
    }
};

namespace {

// Case is ignored by folding both sides before matching.
std::u32string folded(QStringView s) {
    // UCS-4 gives one element per code point, so ? takes a character outside the 16-bit range
    // whole, not half a surrogate pair.
    const QList<uint> units = s.toString().toCaseFolded().toUcs4();
    return std::u32string(units.begin(), units.end());
}

}  // namespace

LikePattern::LikePattern(QStringView pattern) {
    const std::u32string p = folded(pattern);
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            // A star right after a star matches nothing more, so ** is kept as one token.
            if (tokens_.empty() || tokens_.back().kind != Token::AnyRun) {
                tokens_.emplace_back(Token::AnyRun);
            }
        } else if (c == U'?') {
            tokens_.emplace_back(Token::AnyChar);
        } else if (c == U'#') {
            tokens_.emplace_back(Token::Digit);
        } else if (c == U'[' && p.find(U']', i + 1) != std::u32string::npos) {
            const size_t close = p.find(U']', i + 1);
            Token set(Token::Set);
            size_t j = i + 1;
            if (j < close && p[j] == U'!') {
                set.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                // A hyphen makes a range only with a character on both sides inside the brackets:
                // [a-z] gives the range a to z, while [a-] gives a and the hyphen itself.
                if (j + 2 < close && p[j + 1] == U'-') {
                    set.ranges.emplace_back(p[j], p[j + 2]);
                    j += 2;
                } else {
                    set.ranges.emplace_back(p[j], p[j]);
                }
            }
            tokens_.push_back(std::move(set));
            i = close;
        } else {
            tokens_.emplace_back(Token::Literal, c);
        }
    }
    const auto literal = [](const Token& t) { return t.kind == Token::Literal; };
    // More than two tokens means at least one literal between the stars, so contained_ is not
    // empty when this shortcut applies; matchFolded takes an empty contained_ as the sign to use
    // the tokens.
    if (tokens_.size() > 2 && tokens_.front().kind == Token::AnyRun && tokens_.back().kind == Token::AnyRun &&
        std::all_of(tokens_.begin() + 1, tokens_.end() - 1, literal)) {
        for (auto t = tokens_.begin() + 1; t != tokens_.end() - 1; ++t) {
            contained_ += t->literal;
        }
    }
}

// Defined here because destroying the vector needs the complete Token, which the header only
// declares.
LikePattern::~LikePattern() = default;

// Greedy match with backtracking to the last AnyRun: every other token takes exactly one character.
// `charAt(i)` is the i-th character of the case-folded text.
template <class CharAt>
bool LikePattern::matchFolded(std::size_t size, CharAt charAt) const {
    if (!contained_.empty()) {
        // Adding to start, not subtracting from size, keeps the unsigned arithmetic from wrapping
        // when the text is shorter than contained_.
        for (size_t start = 0; start + contained_.size() <= size; ++start) {
            size_t n = 0;
            while (n < contained_.size() && charAt(start + n) == contained_[n]) {
                ++n;
            }
            if (n == contained_.size()) {
                return true;
            }
        }
        return false;
    }
    size_t si = 0, ti = 0;
    size_t starToken = std::u32string::npos, starText = 0;
    while (si < size) {
        if (ti < tokens_.size() && tokens_[ti].kind == Token::AnyRun) {
            starToken = ti++;
            starText = si;
        } else if (ti < tokens_.size() && tokens_[ti].matches(charAt(si))) {
            ++ti;
            ++si;
        } else if (starToken != std::u32string::npos) {
            // Dead end: the last star swallows one more character and matching resumes behind it.
            // For a*bc on abxbc, the b at index 1 fits but x is no c; the retry at index 2 fails
            // too, and the one at index 3 succeeds.
            ti = starToken + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    // The text is used up. Stars can still match nothing; any other token left over means no
    // match.
    while (ti < tokens_.size() && tokens_[ti].kind == Token::AnyRun) {
        ++ti;
    }
    return ti == tokens_.size();
}

bool LikePattern::matches(QStringView text) const {
    const std::u32string s = folded(text);
    return matchFolded(s.size(), [&](size_t i) { return s[i]; });
}

bool LikePattern::matchesUtf8(const char* text, qsizetype bytes) const {
    const auto* units = reinterpret_cast<const unsigned char*>(text);
    // One byte above 127 sends the whole text through QString, because byte positions and
    // character positions then no longer agree.
    for (qsizetype i = 0; i < bytes; ++i) {
        if (units[i] & 0x80) {
            return matches(QString::fromUtf8(text, bytes));
        }
    }
    // Folding an ASCII letter is making it small.
    return matchFolded(static_cast<size_t>(bytes), [&](size_t i) {
        const unsigned char c = units[i];
        return static_cast<char32_t>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
}

bool likeGeneral(QStringView text, QStringView pattern) {
    return LikePattern(pattern).matches(text);
}

}  // namespace platform::dao
