/*
 * Runs coroutines on a component inside a headless world and checks when each one resumes and what
 * ends it. Starting a routine runs it up to its first wait; after that, stepping the host moves
 * time on and resumes the routines whose wait is over. Each routine appends to one list on the
 * component, so the list shows the order across routines, and frame numbers in it show the timing.
 * The world's routine count shows whether ended routines were really removed.
 */
#include "engine/host/headless_host.h"
#include "support/probe_component.h"

#include <gtest/gtest.h>

namespace {

using engine::Object;
using engine::Routine;

/// Records when each step of its routines ran, as frame numbers.
class Waiter : public engine::Component {
public:
    std::vector<std::string> steps;

    Routine WaitScaled(double seconds) {
        co_await engine::WaitForSeconds(seconds);
        steps.push_back("scaled@" + std::to_string(GetTime().frameCount));
    }
    Routine WaitReal(double seconds) {
        co_await engine::WaitForSecondsRealtime(seconds);
        steps.push_back("real@" + std::to_string(GetTime().frameCount));
    }
    // Has a step on each side of its wait, so a test can tell starting the child from finishing
    // it.
    Routine Child() {
        steps.push_back("child-begin");
        co_await engine::NextFrame();
        steps.push_back("child-end");
    }
    Routine Parent() {
        steps.push_back("parent-begin");
        co_await Child();
        steps.push_back("parent-end");
    }
    // Never ends by itself, so it shows whether something else stopped it. The tick comes after
    // the wait: starting it adds nothing, and each frame it lives through adds one.
    Routine EveryFrame() {
        for (;;) {
            co_await engine::NextFrame();
            steps.push_back("tick");
        }
    }
    Routine Throwing() {
        // The wait comes first so that the exception rises in a later step of the host and not
        // inside StartRoutine.
        co_await engine::NextFrame();
        throw std::out_of_range("bad index");
    }
    // The pointer is read each time the condition is tested, so the flag has to outlive the wait.
    Routine Until(bool* flag) {
        co_await engine::WaitUntil([flag] { return *flag; });
        steps.push_back("until");
    }
    Routine UntilThrowing() {
        // The return type is spelled out because a lambda that only throws would otherwise be
        // deduced to return void.
        co_await engine::WaitUntil([]() -> bool { throw std::runtime_error("bad condition"); });
        steps.push_back("after-throwing-condition");
    }
    Routine StopsItselfBeforeItsFirstWait() {
        // Runs while StartRoutine is still busy with this very routine, before its first wait. If
        // the stop missed it, the loop below would leave entries in the list.
        StopAllRoutines();
        for (;;) {
            co_await engine::NextFrame();
            steps.push_back("still running");
        }
    }
    Routine EndOfFrameThenNext() {
        co_await engine::EndOfFrame();
        steps.push_back("eof@" + std::to_string(GetTime().frameCount));
    }
    Routine EveryEndOfFrame() {
        for (;;) {
            co_await engine::EndOfFrame();
            steps.push_back("eof@" + std::to_string(GetTime().frameCount));
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : host(registry), object(host.GetWorld().CreateObject("W")), waiter(*object.AddComponent<Waiter>()) {}
    // Members are initialised in this order, whatever the constructor's list says: the host needs
    // the registry, the object comes from the host's world, and the waiter is added to the object.
    // The two references own nothing.
    engine::Registry registry;
    engine::LogCapture log;
    engine::HeadlessHost host;
    Object& object;
    Waiter& waiter;
};

TEST_F(RoutineTest, UnderTimeScaleZeroScaledWaitsStallAndRealWaitsRun) {
    host.GetWorld().GetTime().timeScale = 0;
    waiter.StartRoutine(waiter.WaitScaled(0.5));
    waiter.StartRoutine(waiter.WaitReal(0.5));
    host.Step(60);
    // A wait of 0.5 s that ends at frame 30 means 60 frames per second. Real waits and the frame
    // count go on at scale 0, while the scaled wait makes no progress.
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"real@30"}));
    host.GetWorld().GetTime().timeScale = 1;
    host.Step(30);
    ASSERT_EQ(waiter.steps.size(), 2u);
    // 60 stalled frames plus 30 running ones give frame 90.
    EXPECT_EQ(waiter.steps[1], "scaled@90"); // 0.5 s of scaled time after the scale returned to 1
}

TEST_F(RoutineTest, NestedRoutineRunsAtOnceAndParentResumesWhenItEnds) {
    waiter.StartRoutine(waiter.Parent());
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"parent-begin", "child-begin"}));
    host.Step(1);
    // The parent resumes in the frame in which its child ends, without losing one more frame to
    // the hand-over.
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
    EXPECT_EQ(host.GetWorld().Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithDeactivationDestructionOrStopAll) {
    waiter.StartRoutine(waiter.EveryFrame());
    host.Step(2);
    EXPECT_EQ(waiter.steps.size(), 2u);
    // Both calls happen between two steps, so the routine must end at the moment of deactivation;
    // a check made once per frame would miss it.
    object.SetActive(false);
    object.SetActive(true);
    host.Step(2);
    EXPECT_EQ(waiter.steps.size(), 2u) << "deactivation ends routines for good";
    waiter.StartRoutine(waiter.EveryFrame());
    waiter.StopAllRoutines();
    host.Step(1);
    EXPECT_EQ(waiter.steps.size(), 2u);
    waiter.StartRoutine(waiter.EveryFrame());
    host.GetWorld().Destroy(object);
    host.Step(2);
    // The waiter goes with its object, so the test asks the world for the count and no longer
    // touches the waiter's list.
    EXPECT_EQ(host.GetWorld().Routines().Count(), 0u);
}

TEST_F(RoutineTest, FaultInARoutineStepIsLoggedAndEndsOnlyThatRoutine) {
    waiter.StartRoutine(waiter.Throwing());
    waiter.StartRoutine(waiter.EveryFrame());
    host.Step(3);
    EXPECT_EQ(log.ErrorCount(), 1u);
    EXPECT_NE(log.Errors().find("routine of Component on 'W': bad index"), std::string::npos) << log.Errors();
    // The other routine ticks in all three frames, including the one in which the first routine
    // threw.
    EXPECT_EQ(waiter.steps.size(), 3u);
}

TEST_F(RoutineTest, ThrowingWaitConditionIsLoggedAndEndsOnlyThatRoutine) {
    waiter.StartRoutine(waiter.UntilThrowing());
    waiter.StartRoutine(waiter.EveryFrame());
    host.Step(3);
    EXPECT_EQ(log.ErrorCount(), 1u);
    EXPECT_NE(log.Errors().find("bad condition"), std::string::npos) << log.Errors();
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"tick", "tick", "tick"}));
    // Only the ticking routine is left; the one with the throwing condition was removed and is not
    // tested again, which keeps the log at one error.
    EXPECT_EQ(host.GetWorld().Routines().Count(), 1u);
}

TEST_F(RoutineTest, StopAllBeforeTheFirstWaitEndsTheStartingRoutineToo) {
    waiter.StartRoutine(waiter.StopsItselfBeforeItsFirstWait());
    host.Step(2);
    EXPECT_TRUE(waiter.steps.empty());
    EXPECT_EQ(host.GetWorld().Routines().Count(), 0u);
    // The owner's count stayed right: a later StopAll still finds and ends a new routine.
    waiter.StartRoutine(waiter.EveryFrame());
    host.Step(1);
    waiter.StopAllRoutines();
    host.Step(2);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"tick"}));
    EXPECT_EQ(host.GetWorld().Routines().Count(), 0u);
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeOncePerFrame) {
    waiter.StartRoutine(waiter.EveryEndOfFrame());
    host.Step(3);
    // After each resume the routine at once waits for the end of a frame again. That new wait must
    // count for the next frame, or the loop would spin within one frame.
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"eof@1", "eof@2", "eof@3"}));
}

TEST_F(RoutineTest, ConditionAndEndOfFrameWaits) {
    bool flag = false;
    waiter.StartRoutine(waiter.Until(&flag));
    waiter.StartRoutine(waiter.EndOfFrameThenNext());
    host.Step(3);
    // The end-of-frame wait is over in frame 1, while the condition has been false for three
    // frames and its routine has written nothing.
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"eof@1"}));
    flag = true;
    host.Step(1);
    // The flag was set between steps, so a single step is enough to notice it.
    EXPECT_EQ(waiter.steps.back(), "until");
}

} // namespace
