// The hourglass follows nested wait cursors through one process-wide counter.
#include <gtest/gtest.h>

#include <vector>

#include "quenta/foundation/wait_cursor.h"
#include "quenta/module_state.h"
#include "runtime/error.h"

using quenta::foundation::WaitCursor;
using quenta::contracts::widgets::MousePointer;

namespace {

// The current pointer is kept, and each change is appended in order, so a test can check both the
// final state and how many times it was touched.
class RecordingScreen : public quenta::contracts::widgets::IScreen {
public:
    void SetMousePointer(MousePointer p) override {
        pointer = p;
        changes.push_back(p);
    }
    MousePointer GetMousePointer() const override { return pointer; }
    void DoEvents() override {}
    // Screen geometry; not used by the wait cursor. Declared without `override` so the fake
    // fits the port whether or not it already carries these members.
    virtual double Width() const { return 0; }
    virtual double Height() const { return 0; }
    virtual double TwipsPerPixel() const { return 15; }

    MousePointer pointer = MousePointer::Default;
    std::vector<MousePointer> changes;
};

class WaitCursorTest : public ::testing::Test {
protected:
    // The screen is installed after the reset, which also starts the process-wide count at 0 for
    // each test.
    void SetUp() override {
        quenta::ResetStateForTests();
        quenta::State().screen = screen;
    }
    void TearDown() override { quenta::ResetStateForTests(); }

    std::shared_ptr<RecordingScreen> screen = std::make_shared<RecordingScreen>();
};

TEST_F(WaitCursorTest, NestedCursorsKeepTheHourglassUntilTheLastEnds) {
    {
        WaitCursor outer;
        EXPECT_EQ(screen->pointer, MousePointer::Hourglass);
        {
            WaitCursor inner;
            // Each live cursor adds one to the shared count, so two nested cursors give 2.
            EXPECT_EQ(WaitCursor::Count(), 2);
        }
        EXPECT_EQ(screen->pointer, MousePointer::Hourglass);
        EXPECT_EQ(WaitCursor::Count(), 1);
    }
    EXPECT_EQ(screen->pointer, MousePointer::Default);
    EXPECT_EQ(WaitCursor::Count(), 0);
    // Only the first and the last touch the pointer.
    EXPECT_EQ(screen->changes, (std::vector<MousePointer>{MousePointer::Hourglass, MousePointer::Default}));
}

TEST_F(WaitCursorTest, EndingEarlyCountsOnce) {
    WaitCursor w;
    w.End();
    // The second End does not change the count, so ending early and then being destroyed releases
    // only once.
    w.End();
    EXPECT_EQ(WaitCursor::Count(), 0);
    EXPECT_EQ(screen->pointer, MousePointer::Default);
}

TEST_F(WaitCursorTest, EndingMoreThanWereCountedRaisesErrorOneAndLeavesThePointer) {
    WaitCursor w;
    // Forcing the count to 0 makes this cursor's release take it to -1. That release raises error
    // 1 and does not restore the pointer, which stays at Hourglass.
    quenta::State().waitCursorCount = 0;  // as if another cursor had ended twice
    try {
        w.End();
        FAIL() << "no error raised";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), 1);
    }
    EXPECT_EQ(screen->pointer, MousePointer::Hourglass);
    EXPECT_EQ(WaitCursor::Count(), -1);
}

TEST_F(WaitCursorTest, DestructorRaisesOnOverRelease) {
    // When the stack is not unwinding, the over-release error thrown from the destructor reaches
    // the caller.
    EXPECT_THROW(
        {
            WaitCursor w;
            quenta::State().waitCursorCount = 0;
        },
        runtime::Error);
}

// The same over-release during unwinding is not raised, so the caught error is still 5 rather than
// the release error or a terminate.
TEST_F(WaitCursorTest, DestructorDuringUnwindingDoesNotReplaceTheError) {
    try {
        WaitCursor w;
        quenta::State().waitCursorCount = 0;
        throw runtime::Error(5, "first");
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number(), 5);
    }
}

TEST_F(WaitCursorTest, CountsWithoutAScreen) {
    // With no screen installed, the cursor still counts up and down; only the pointer changes are
    // skipped.
    quenta::State().screen.reset();
    {
        WaitCursor w;
        EXPECT_EQ(WaitCursor::Count(), 1);
    }
    EXPECT_EQ(WaitCursor::Count(), 0);
}

}  // namespace
