/*
 * Checks the arithmetic behind a filmstrip: how many columns a box gets for a picture's shape, and
 * which frames fill them.
 */
#include "shell/kit/StoryboardPicture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrava;

TEST(FilmstripTest, ColumnsFollowTheBoxAndThePictureShape)
{
    struct Case {
        QSizeF box;
        double aspect;
        int columns;
    };
    // With an aspect of 0.2 the column is 42 × 0.35 = 14.7 wide, and 67 / 14.7 = 4.6 gives 5. A
    // square picture gets one column although 67 / 42 is 1.6.
    const Case cases[] = {
        {{67, 42}, 9.0 / 16, 3},
        {{52, 32}, 9.0 / 16, 3},
        {{67, 42}, 16.0 / 9, 1},
        {{67, 42}, 1.0, 1},
        // The column never gets narrower than 0.35 of its height.
        {{67, 42}, 0.2, 5},
        {{0, 42}, 0.5, 1},
        // A column is at least one point wide.
        {{67, 0}, 0.5, 67},
        {{67, 42}, NAN, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilmstripLayout::columns(c.box, c.aspect), c.columns)
            << c.box.width() << "x" << c.box.height() << " aspect " << c.aspect;
}

TEST(FilmstripTest, FramesAreChosenEvenlyAndRepeatWhenThereAreFew)
{
    // The picks run from the first frame to the last. For 2 frames in 4 places the even positions
    // 0, 1/3, 2/3 and 1 lie nearest to 0, 0, 1, 1.
    EXPECT_EQ(SceneFrames::chosen(5, 3), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_EQ(SceneFrames::chosen(1, 3), (std::vector<std::size_t>{0, 0, 0}));
    EXPECT_EQ(SceneFrames::chosen(2, 4), (std::vector<std::size_t>{0, 0, 1, 1}));
    EXPECT_TRUE(SceneFrames::chosen(0, 3).empty());
}
