#pragma once

#include "shell/kit/StoryboardPicture.h"
#include "support/Eventually.h"

#include <QEvent>
#include <QObject>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace kestrava::test {

// Notes which of some scene pictures received a paint event, to tell a picture drawn again from one left stale.
class DrawnPictures : public QObject {
public:
    explicit DrawnPictures(std::vector<StoryboardPicture*> pictures)
        : pictures_(std::move(pictures))
    {
        for (StoryboardPicture* picture : pictures_)
            picture->installEventFilter(this);
    }

    // Waits until every picture was drawn since the last call, then checks that each shows a strip of portrait
    // frames (true) or one landscape poster (false).
    void expect(bool portrait)
    {
        EXPECT_TRUE(eventually([&] { return painted_.size() == pictures_.size(); }, 5000))
            << "every picture is drawn again";
        painted_.clear();
        for (std::size_t i = 0; i < pictures_.size(); ++i) {
            SCOPED_TRACE(i);
            const StoryboardPicture::Frames frames = pictures_[i]->frames();
            EXPECT_EQ(frames.portrait, portrait);
            EXPECT_EQ(frames.poster.isNull(), portrait);
            if (portrait) {
                ASSERT_FALSE(frames.strip.empty());
                EXPECT_LT(frames.strip[0].width(), frames.strip[0].height());
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted_.insert(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    std::vector<StoryboardPicture*> pictures_;
    std::set<const QObject*> painted_;
};

} // namespace kestrava::test
