/*
 * Runs tables of text pairs through the general comparison and the wildcard match, turning each
 * UTF-8 literal into a QString first. Every pattern is tried twice, once by the one-call match on
 * a QString and once as a compiled pattern on the raw UTF-8 bytes, so both paths are held to the
 * same expected answer.
 */
#include <gtest/gtest.h>

#include <QString>
#include <cstring>

#include "dao/GeneralText.h"

using platform::dao::equalsGeneral;
using platform::dao::likeGeneral;

// A trailing space counts, so "Meats " differs from "Meats", and two empty texts are equal.
TEST(GeneralText, EqualityIgnoresCaseOfEveryLetterButNotAccents) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Meats", "meats", true},   {"crêpes", "CRÊPES", true},
        {"Ärger", "ärger", true},   {"café", "CAFÉ", true},
        {"café", "cafe", false},    {"Soups & Salads", "soups & salads", true},
        {"Meats", "Meats ", false}, {"", "", true},
        {"Ωμέγα", "ΩΜΈΓΑ", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equalsGeneral(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.equal)
            << c.a << " / " << c.b;
    }
}

// SQL's own wildcards are plain characters here: "axb" fails against "a_b". A bracket that is
// never closed stands for itself, and in "*a*a*a*" each letter needs its own place in the text, so
// "aa" fails.
TEST(GeneralText, LikeUsesTheClassicWildcards) {
    const struct {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"Chicken Soup", "*soup*", true},
        {"Chicken Soup", "*SOUP", true},
        {"Chicken Soup", "soup*", false},
        {"", "**", true},
        {"", "*x*", false},
        {"Crème brûlée", "*BRÛLÉE*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"100% rye", "*100%*", true},
        {"100 rye", "*100%*", false},
        {"a_b", "a_b", true},
        {"axb", "a_b", false},
        {"Item 7", "Item #", true},
        {"Item x", "Item #", false},
        {"bat", "[bc]at", true},
        {"rat", "[!bc]at", true},
        {"cat", "[!bc]at", false},
        {"Q", "[a-z]", true},
        {"what?", "what[?]", true},
        {"whats", "what[?]", false},
        {"a*b", "a[*]b", true},
        {"[oops", "[oops", true},
        {"O'Brien's \"stew\"", "*'s \"stew\"*", true},
        {"aaa", "*a*a*a*", true},
        {"aa", "*a*a*a*", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(likeGeneral(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.match)
            << c.text << " LIKE " << c.pattern;
        const platform::dao::LikePattern compiled(QString::fromUtf8(c.pattern));
        // The length is in bytes, not characters: "Crème brûlée" has 12 characters but 15 bytes.
        EXPECT_EQ(compiled.matchesUtf8(c.text, qsizetype(strlen(c.text))), c.match)
            << c.text << " LIKE " << c.pattern << " (UTF-8)";
    }
}
