/*
 * Checks how outside text is made fit for a message: line breaks become spaces, and long text is
 * cut at 80 bytes, without splitting a UTF-8 character, and marked with dots. MessageLine applies
 * that cut to quoted parts and also limits the whole line to 600.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Excerpt.h"

using Engine::Excerpt;
using Engine::MessageLine;

TEST(ExcerptTest, OutsideTextIsOneLineCutOnACharacterBoundary) {
    struct Case {
        const char* label;
        std::string text;
        std::string excerpt;
    };
    const std::vector<Case> cases = {
        {"short", "Levle", "Levle"},
        {"exactly the limit", std::string(80, 'a'), std::string(80, 'a')},
        {"one over", std::string(81, 'a'), std::string(80, 'a') + "..."},
        {"newlines", "*** in database main ***\nPage 2: bad\r\n", "*** in database main *** Page 2: bad  "},
        // 79 ASCII bytes, then a two-byte letter across the limit: the letter goes whole.
        {"a letter across the limit", std::string(79, 'a') + "\xd0\xb6" + "rest", std::string(79, 'a') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(Excerpt(c.text), c.excerpt) << c.label;
}

TEST(ExcerptTest, AMessageLineCutsEveryQuotationAndStaysShort) {
    const std::string longName(5000, 'n');
    // The tail after the long name survives, so quotations must be shortened before the 600 limit
    // is applied to the line.
    EXPECT_EQ(MessageLine("a.json: /x: unknown key \"" + longName + "\" (known keys: a, b)\n"),
              "a.json: /x: unknown key \"" + std::string(80, 'n') + "...\" (known keys: a, b) ");
    EXPECT_EQ(MessageLine("a lone \" quote stays"), "a lone \" quote stays");
    EXPECT_EQ(MessageLine(std::string(100000, 'z')), std::string(600, 'z') + "...");
}
