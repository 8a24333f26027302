#include "GeneralText.h"

#include <QList>
#include <QString>
#include <vector>

namespace platform::dao {

int compareGeneral(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive);
}

namespace {

struct Token {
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

// Case is ignored by folding both sides before matching.
std::u32string folded(QStringView s) {
    const QList<uint> units = s.toString().toCaseFolded().toUcs4();
    return std::u32string(units.begin(), units.end());
}

std::vector<Token> tokenize(const std::u32string& p) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        if (c == U'*') {
            if (tokens.empty() || tokens.back().kind != Token::AnyRun) {
                tokens.emplace_back(Token::AnyRun);
            }
        } else if (c == U'?') {
            tokens.emplace_back(Token::AnyChar);
        } else if (c == U'#') {
            tokens.emplace_back(Token::Digit);
        } else if (c == U'[' && p.find(U']', i + 1) != std::u32string::npos) {
            const size_t close = p.find(U']', i + 1);
            Token set(Token::Set);
            size_t j = i + 1;
            if (j < close && p[j] == U'!') {
                set.negated = true;
                ++j;
            }
            for (; j < close; ++j) {
                if (j + 2 < close && p[j + 1] == U'-') {
                    set.ranges.emplace_back(p[j], p[j + 2]);
                    j += 2;
                } else {
                    set.ranges.emplace_back(p[j], p[j]);
                }
            }
            tokens.push_back(std::move(set));
            i = close;
        } else {
            tokens.emplace_back(Token::Literal, c);
        }
    }
    return tokens;
}

}  // namespace

bool likeGeneral(QStringView text, QStringView pattern) {
    const std::u32string s = folded(text);
    const std::vector<Token> tokens = tokenize(folded(pattern));
    // Greedy match with backtracking to the last AnyRun: every other token takes exactly one character.
    size_t si = 0, ti = 0;
    size_t starToken = std::u32string::npos, starText = 0;
    while (si < s.size()) {
        if (ti < tokens.size() && tokens[ti].kind == Token::AnyRun) {
            starToken = ti++;
            starText = si;
        } else if (ti < tokens.size() && tokens[ti].matches(s[si])) {
            ++ti;
            ++si;
        } else if (starToken != std::u32string::npos) {
            ti = starToken + 1;
            si = ++starText;
        } else {
            return false;
        }
    }
    while (ti < tokens.size() && tokens[ti].kind == Token::AnyRun) {
        ++ti;
    }
    return ti == tokens.size();
}

}  // namespace platform::dao
