#pragma once

// The text rules of the database: every text comparison (=, <, ORDER BY, indexes, LIKE) ignores letter
// case, for accented and other non-ASCII letters too ("crêpes" equals "CRÊPES"); accents still count.
// The same functions serve code outside SQL that must agree with the database.

#include <QStringView>
#include <string>
#include <vector>

namespace platform::dao {

// <0, 0 or >0, ignoring letter case.
int compareGeneral(QStringView a, QStringView b);
inline bool equalsGeneral(QStringView a, QStringView b) {
    return compareGeneral(a, b) == 0;
}

// The LIKE pattern language of the classic engine, ignoring letter case:
//   *  any run of characters (also none)      ?  exactly one character
//   #  one digit 0-9                           [abc] [a-z] one character of the list or range
//   [!abc]  one character not in the list      [*] [?] [#] [[]  the character itself
// A "[" without its "]" stands for itself; "%" and "_" are ordinary characters.
bool likeGeneral(QStringView text, QStringView pattern);

// A LIKE pattern read once and matched against many texts, as a query does row by row.
class LikePattern {
public:
    explicit LikePattern(QStringView pattern);
    ~LikePattern();
    LikePattern(const LikePattern&) = delete;
    LikePattern& operator=(const LikePattern&) = delete;

    bool matches(QStringView text) const;
    // The same for text in UTF-8, as the engine hands it over; plain ASCII is matched without converting.
    bool matchesUtf8(const char* text, qsizetype bytes) const;

private:
    struct Token;
    template <class CharAt>
    bool matchFolded(std::size_t size, CharAt charAt) const;

    std::vector<Token> tokens_;
    // For a pattern "*text*": the (folded) text, searched for directly.
    std::u32string contained_;
};

}  // namespace platform::dao
