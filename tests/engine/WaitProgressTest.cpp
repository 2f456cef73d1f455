/*
 * Drives WaitProgress through a FakeProgressBar, which records each value and text it is given,
 * and compares those records with what the cases expect. As the cases show, the first 49 polls
 * change nothing; from the 50th poll on, the text gains a counter on each poll, and the value
 * moves on the 50th poll and then every 150 polls by a step that depends on the file count, up to
 * a limit. finish puts back the caption, or "Progress Bar" when the caption is empty, and a batch
 * of zero files throws AppError.
 */
#include "engine/WaitProgress.h"

#include "common/AppError.h"
#include "tests/engine/fakes/FakeProgressBar.h"

#include <gtest/gtest.h>
#include <numeric>

using engine::FakeProgressBar;
using engine::WaitProgress;

namespace {

// Turns a brace list into a vector, so that a case can give values({}) for "no value set".
std::vector<int> values(std::initializer_list<int> values)
{
    return values;
}

// from, from + 1, ..., to
std::vector<int> counting(int from, int to)
{
    // Holds to - from + 1 values, so counting(1, 12) yields the twelve values 1 to 12.
    std::vector<int> values(static_cast<size_t>(to - from + 1));
    std::iota(values.begin(), values.end(), from);
    return values;
}

std::vector<int> then(std::vector<int> values, int last)
{
    values.push_back(last);
    return values;
}

void poll(WaitProgress& progress, int times)
{
    for (int i = 0; i < times; ++i) {
        progress.poll();
    }
}

} // namespace

// Values are set on polls 50, 200, 350 and so on, the poll count included, so 2000 polls give 14
// values and 500 polls give 4.
TEST(WaitProgress, MovesTheValueEvery150PollsFromThe50thUpToTheLimit)
{
    struct Case
    {
        const char* name;
        int fileCount;
        int startValue;
        int polls;
        std::vector<int> values;
    };

    // Step is 10 / files and limit is 100 / files + start - step, both truncated. Four files from
    // 50: step 2 and limit 73, so 50 rises by 2 up to 72, then stops at 73. One file from 100 has
    // step 10 and limit 190, so 110 is allowed.
    const Case cases[] = {
        // step 10/4 = 2.5 -> 2, limit 25 + 50 - 2 = 73
        {"four files from 50",
         4,
         50,
         2000,
         values({50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 73, 73})},
        {"twenty files keep the start value", 20, 30, 500, values({30, 30, 30, 30})},
        {"one file passes the bar's maximum", 1, 100, 200, values({100, 110})},
        // step 1.25 -> 1, limit 12.5 -> 12 (not 13)
        {"eight files: limit halves to even", 8, 1, 1850, then(counting(1, 12), 12)},
        {"under 50 polls nothing moves", 4, 50, 49, values({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProgressBar bar;
        WaitProgress progress(bar, QStringLiteral("Processing: a.txt"), c.startValue, c.fileCount);
        poll(progress, c.polls);
        // The recorded vector checks both which values were set and how many times setValue was
        // called.
        EXPECT_EQ(bar.valuesSet, c.values);
    }
}

TEST(WaitProgress, CountsInTheTextFromThe50thPoll)
{
    FakeProgressBar bar;
    WaitProgress progress(bar, QStringLiteral("Processing: a.txt"), 0, 1);
    poll(progress, 49);
    EXPECT_TRUE(bar.textsSet.isEmpty());
    // Polls 50, 51 and 52 each set a text; the counter is the poll number minus 50.
    poll(progress, 3);
    EXPECT_EQ(bar.textsSet,
              QStringList({QStringLiteral("Processing: a.txt, Please wait.. 0"),
                           QStringLiteral("Processing: a.txt, Please wait.. 1"),
                           QStringLiteral("Processing: a.txt, Please wait.. 2")}));
    progress.finish();
    EXPECT_EQ(bar.text(), QStringLiteral("Processing: a.txt"));
}

TEST(WaitProgress, EmptyCaptionHasNoCommaAndEndsAsProgressBar)
{
    FakeProgressBar bar;
    WaitProgress progress(bar, QString(), 0, 1);
    poll(progress, 200);
    // After 200 polls the counter is 200 - 50 = 150, and an empty caption gives no leading ", ".
    EXPECT_EQ(bar.text(), QStringLiteral("Please wait.. 150"));
    progress.finish();
    EXPECT_EQ(bar.text(), QStringLiteral("Progress Bar"));
}

TEST(WaitProgress, RefusesABatchWithoutFiles)
{
    FakeProgressBar bar;
    EXPECT_THROW(WaitProgress(bar, QString(), 0, 0), common::AppError);
}
