#include <gtest/gtest.h>

#include <string>

#include "client/Controls.h"

// Game texts carry rich-text tags; the window shows the coin as "$" and
// leaves every other tag out, and never loses the text around them.
TEST(PlainText, ShowsTheCoinAndDropsOtherTags) {
    const struct {
        const char* game;
        const char* shown;
    } cases[] = {
        {"<rotate=-23.5><sprite=0></rotate>20", "$20"},
        {"<sprite=0>5 + <sprite=0>5", "$5 + $5"},
        {"<b>Bakery</b> level <size=80%>2</size>", "Bakery level 2"},
        {"<sprite=1>7", "7"},
        {"plain", "plain"},
        {"", ""},
        {"3 < 4", "3 < 4"},  // an unclosed tag is text
    };
    for (const auto& c : cases) EXPECT_EQ(client::PlainText(c.game), c.shown) << c.game;
}
