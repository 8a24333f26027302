/*
 * Sorts single characters of a tablature line by plain tests, and builds the checks on positions
 * and stretches of the line from them. Counting dashes runs a scanner from the start of the
 * stretch, since "~" depends on what came before it; the search for words measures each run of
 * letters from its first one. Apart from that scanner nothing keeps state between calls.
 */
#include "TwTabText.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace tabtext {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool IsNoteLetter(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper >= 'A' && upper <= 'G';
}

bool IsTabMark(char c) {
    // strchr also finds the terminating null of the list, so '\0' has to be ruled out first.
    return c != '\0' && std::strchr("hpbrsxvtHPRSX~/\\^*:()<>.=", c) != nullptr;
}

bool IsCapitalBendAt(const std::string& line, size_t at) {
    if (at == 0 || at + 1 >= line.size() || line[at] != 'B') {
        return false;
    }
    const bool fretBefore =
        IsDigit(line[at - 1]) || (at >= 2 && line[at - 1] == ')' && IsDigit(line[at - 2]));
    const bool fretAfter =
        IsDigit(line[at + 1]) || (at + 2 < line.size() && line[at + 1] == '(' && IsDigit(line[at + 2]));
    return fretBefore && fretAfter;
}

bool DashScanner::IsDash(size_t at) {
    for (; next_ < at; ++next_) {
        const char c = line_[next_];
        // A "~" leaves the state as it was, so in "5~~~" each one still counts as held by the 5,
        // while in "5h~" the h ends the hold.
        if (c != '~') {
            holding_ = IsDigit(c) || c == '-' || c == '=';
        }
    }
    const char c = line_[at];
    return c == '-' || c == '=' || (c == '~' && holding_);
}

size_t CountDashes(const std::string& line, size_t from, size_t to) {
    // The scanner knows nothing before from: "5~~-" counts 3 dashes from 0, but only 1 from
    // position 1.
    DashScanner scanner(line, from);
    size_t dashes = 0;
    for (size_t at = from; at < to && at < line.size(); ++at) {
        dashes += scanner.IsDash(at) ? 1 : 0;
    }
    return dashes;
}

size_t SkipBlanks(const std::string& line, size_t at) {
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    return at;
}

bool IsWideGap(const std::string& line, size_t at) {
    return at < line.size() &&
           (line[at] == '\t' || (line[at] == ' ' && at + 1 < line.size() && IsBlank(line[at + 1])));
}

bool EndsWideGap(const std::string& line, size_t at) {
    return at >= 1 && at <= line.size() &&
           (line[at - 1] == '\t' || (line[at - 1] == ' ' && at >= 2 && IsBlank(line[at - 2])));
}

size_t WordAt(const std::string& line, size_t at, size_t to) {
    to = std::min(to, line.size());
    size_t end = at;
    bool word = false;
    while (end < to && IsLetter(line[end])) {
        // One letter that is no mark makes the whole run a word: "slide" gives 5 through its "l",
        // "xx" gives 0.
        word = word || !IsTabMark(line[end]);
        ++end;
    }
    return word ? end - at : 0;
}

bool HasWord(const std::string& line, size_t from, size_t to) {
    to = std::min(to, line.size());
    for (size_t at = from; at < to; ++at) {
        // A run cut by from counts from there, so "Verse" searched from its "s" leaves 2 letters
        // and is no word.
        if (IsLetter(line[at]) && (at == from || !IsLetter(line[at - 1])) &&
            WordAt(line, at, to) >= kRemarkWordLetters) {
            return true;
        }
    }
    return false;
}

}  // namespace tabtext
