/*
 * Checks which InfoOption a command line yields and what text answers it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/InfoOptions.h"

namespace zelk::test {

TEST(InfoOptions, TheFirstInfoOptionBeforeTheEndOfOptionsIsAnswered) {
    // Options match whole, so --helpful gives None, and a file name before --version does not end
    // the search.
    struct Case {
        std::vector<const char*> args;
        InfoOption want;
    } cases[] = {
        {{"zelkmusic"}, InfoOption::None},
        {{"zelkmusic", "--help"}, InfoOption::Help},
        {{"zelkmusic", "-h"}, InfoOption::Help},
        {{"zelkmusic", "a.mp3", "--version"}, InfoOption::Version},
        {{"zelkmusic", "--version", "--help"}, InfoOption::Version},
        // After "--" a path named so is a path.
        {{"zelkmusic", "--", "--help"}, InfoOption::None},
        {{"zelkmusic", "--helpful", "-platform", "xcb"}, InfoOption::None},
    };
    // Unlike a real argv, these vectors have no closing null, so InfoOptionOf must stop at the
    // count.
    for (const Case& c : cases)
        EXPECT_EQ(InfoOptionOf(static_cast<int>(c.args.size()), c.args.data()), c.want)
            << c.args.back();
}

TEST(InfoOptions, TextsNameTheOptionsAndTheVersion) {
    const std::string help = InfoText(InfoOption::Help);
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
    EXPECT_EQ(help.back(), '\n');
    // Compared whole, so a new version number or a lost newline fails here, while the help is only
    // sampled.
    EXPECT_EQ(InfoText(InfoOption::Version), "Zelk music player ver. 3.0\n");
}

} // namespace zelk::test
