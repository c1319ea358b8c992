// The rest-pose skeleton file's reader: the simulator's own file, the lines it
// skips, and every way a file can be wrong (no nodes, and the line that says why).
#include <gtest/gtest.h>

#include <string>

#include "sim/SkeletonFile.h"

namespace {

TEST(SkeletonFile, TheSimulatorsFileHoldsThePedInNodeOrder) {
    const sim::SkeletonFile file = sim::ReadRestSkeleton();
    // Stops the test here on a failed read, since the checks below index into rows, which would
    // then be empty.
    ASSERT_EQ(file.failure, "");
    ASSERT_EQ(file.rows.size(), 32u);
    // Node 0, the root, sits at the origin unturned; node 5 (bone 5) 0.54 above
    // it; node 15 holds bone 302, turned on every axis.
    EXPECT_EQ(file.rows[0].boneId, 0);
    EXPECT_EQ(file.rows[0].right[0], 1.0f);
    EXPECT_EQ(file.rows[0].at[2], 1.0f);
    EXPECT_EQ(file.rows[5].boneId, 5);
    EXPECT_EQ(file.rows[5].pos[2], 0.54f);
    EXPECT_EQ(file.rows[15].boneId, 302);
    // These four cells come from all three axes and the position, each at a different place in its
    // triple, so a reader that mixed up rows or columns would show here. Exact equality holds only
    // if the text is parsed to the same float as the literal.
    EXPECT_EQ(file.rows[15].right[0], -0.421637f);
    EXPECT_EQ(file.rows[15].up[1], 0.849837f);
    EXPECT_EQ(file.rows[15].at[2], -0.496139f);
    EXPECT_EQ(file.rows[15].pos[1], 0.1f);
}

TEST(SkeletonFile, CommentsColumnNamesAndEmptyLinesAreSkipped) {
    // Two data rows among the skipped lines: the first ends in CRLF, the second has spaces after
    // some commas, a negative value and an exponent.
    const sim::SkeletonFile file = sim::ParseSkeletonText(
        "# a comment\n"
        "node,bone_id,right_x,right_y,right_z,up_x,up_y,up_z,at_x,at_y,at_z,pos_x,pos_y,pos_z\n"
        "\n"
        "0,7,1,2,3,4,5,6,7,8,9,10,11,12\r\n"
        "  # indented comment\n"
        "1, 41, -1.5,0,0, 0,1,0, 0,0,1, 0.25,-0.5,1e-3");  // no newline at the end
    ASSERT_EQ(file.failure, "");
    ASSERT_EQ(file.rows.size(), 2u);
    const sim::SkeletonRow& first = file.rows[0];
    EXPECT_EQ(first.boneId, 7);
    const float* rows[] = {first.right, first.up, first.at, first.pos};
    // The row holds 1 to 12 in column order, so a swapped pair of cells cannot pass. For v = 7,
    // rows[2][1] is at[1] and must be 8.
    for (int v = 0; v < 12; ++v) EXPECT_EQ(rows[v / 3][v % 3], static_cast<float>(v + 1)) << v;
    EXPECT_EQ(file.rows[1].boneId, 41);
    EXPECT_EQ(file.rows[1].right[0], -1.5f);
    // The last cell of the text, ended by the end of the string instead of a newline.
    EXPECT_EQ(file.rows[1].pos[2], 1e-3f);
}

// Some editors save a CSV file with a UTF-8 byte-order mark.
TEST(SkeletonFile, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
    // The mark is a literal of its own because a hex escape takes in every hex digit that follows:
    // written together, \xBF and the 0 of the node index would be read as one escape.
    const sim::SkeletonFile file = sim::ParseSkeletonText(
        "\xEF\xBB\xBF"
        "0,7,1,0,0,0,1,0,0,0,1,0,0,0\n");
    ASSERT_EQ(file.failure, "");
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(file.rows[0].boneId, 7);
}

TEST(SkeletonFile, AWrongFileGivesNoNodesAndSaysWhy) {
    const std::string good = "0,0,1,0,0,0,1,0,0,0,1,0,0,0\n";
    // Lines and cells in the messages count from 1, so "one" in the at_z column is cell 11. 1e39
    // exceeds the largest float, about 3.4e38, and is reported as no number, while nan and -inf
    // are reported as not finite.
    const struct {
        const char* what;
        std::string text;
        const char* failure;
    } cases[] = {
        {"empty", "", "no nodes"},
        {"comments only", "# nothing\nnode,bone_id\n", "no nodes"},
        {"a cell short", good + "1,2,1,0,0,0,1,0,0,0,1,0,0\n", "line 2: 13 cells, not 14"},
        {"a cell too many", good + "1,2,1,0,0,0,1,0,0,0,1,0,0,0,0\n", "line 2: 15 cells, not 14"},
        {"a word for a number", "0,0,1,0,0,0,1,0,0,0,one,0,0,0\n", "line 1: cell 11 is no number"},
        {"an empty cell", "0,0,1,0,0,0,1,0,0,,1,0,0,0\n", "line 1: cell 10 is no number"},
        {"trailing text", "0,0,1,0,0,0,1,0,0,0,1,0,0,0x\n", "line 1: cell 14 is no number"},
        {"a fractional node", "0.5,0,1,0,0,0,1,0,0,0,1,0,0,0\n",
         "line 1: the node index is no whole number"},
        {"a fractional bone ID", "0,2.5,1,0,0,0,1,0,0,0,1,0,0,0\n",
         "line 1: the bone ID is no whole number"},
        {"a node skipped", good + "2,2,1,0,0,0,1,0,0,0,1,0,0,0\n",
         "line 2: node 2 where node 1 comes next"},
        {"not from node 0", "1,0,1,0,0,0,1,0,0,0,1,0,0,0\n",
         "line 1: node 1 where node 0 comes next"},
        {"not a number", "0,0,1,0,0,0,1,0,0,0,1,nan,0,0\n", "line 1: cell 12 is not finite"},
        {"infinite", good + "1,0,1,0,0,0,1,0,0,0,1,0,-inf,0\n", "line 2: cell 13 is not finite"},
        {"too large for a float", "0,0,1,0,0,0,1,0,0,0,1,0,0,1e39\n",
         "line 1: cell 14 is no number"},
        {"a byte-order mark after the first line", good + "\xEF\xBB\xBF" + good,
         "line 2: the node index is no whole number"},
    };
    for (const auto& c : cases) {
        const sim::SkeletonFile file = sim::ParseSkeletonText(c.text);
        EXPECT_EQ(file.failure, c.failure) << c.what;
        EXPECT_TRUE(file.rows.empty()) << c.what;
    }
}

TEST(SkeletonFile, AFileThatCannotBeReadSaysWhich) {
    // Built from the real file's path, so only the file name is wrong; the test relies on no file
    // having that name.
    const std::string path = std::string(sim::RestSkeletonPath()) + ".missing";
    const sim::SkeletonFile file = sim::ReadSkeletonFile(path);
    EXPECT_EQ(file.failure, "cannot read " + path);
    EXPECT_TRUE(file.rows.empty());
}

}  // namespace
