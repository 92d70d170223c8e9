/*
 * Plays touch and pointer reports into the input system and checks what Input shows in each frame.
 * Reports made through Driver() wait until Step() runs the next frame, so the tests alternate
 * between reporting and stepping. Touches and the mouse are not separate: a finger that is down
 * also drives the mouse position and button 0.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class InputTest : public testing_support::EngineTest {};

TEST_F(InputTest, TouchGoesThroughItsPhasesFrameByFrame) {
    Driver().TouchDown(3, {100, 200});
    EXPECT_EQ(Input::TouchCount(), 0) << "reports take effect at the next frame";
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(100, 200));

    Step();
    // Began lasts one frame; a finger held without a new report is Stationary in the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Driver().TouchMove(3, {110, 180});
    Driver().TouchMove(3, {120, 190});
    Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(120, 190));
    // The delta spans the whole frame, from (100, 200) to (120, 190), not just the last move of
    // (10, 10). The raw position stays where the finger went down.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(20, -10)) << "moves add up";
    EXPECT_EQ(Input::GetTouch(0).rawPosition, glm::vec2(100, 200));

    Driver().TouchUp(3, {120, 190});
    Step();
    // A lifted finger stays in the list for one frame so that its end can be seen, and is gone in
    // the frame after.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// Applied in a single frame, a quick tap would be over before anyone saw it begin. The release is
// therefore held back a frame, and later reports wait behind it so their order is kept.
TEST_F(InputTest, APressAndItsReleaseInOneFrameAreSeenInTwo) {
    Driver().TouchDown(0, {10, 10});
    Driver().TouchUp(0, {12, 10});
    Driver().TouchDown(1, {50, 50});  // reported after the release: waits with it
    Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(12, 10));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, TouchesDriveTheMouseViewWhileDown) {
    // This mouse position is remembered while fingers take over, and is expected again at the end.
    Driver().MovePointer({5, 5});
    Step();
    EXPECT_TRUE(Input::MousePresent());
    EXPECT_EQ(Input::MousePosition(), glm::vec3(5, 5, 0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Driver().TouchDown(0, {300, 400});
    Step();
    EXPECT_EQ(Input::MousePosition(), glm::vec3(300, 400, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Driver().TouchDown(1, {600, 400});  // a second finger presses nothing new
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 2);

    Driver().TouchUp(0, {300, 400});
    Step();
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "a finger is still down";
    Driver().TouchUp(1, {600, 400});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // The position is checked one frame after the release, when no touch is left in the list.
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec3(5, 5, 0)) << "back to the real mouse";
}

TEST_F(InputTest, MouseButtonsPressAndReleaseOnce) {
    Driver().PressPointer({40, 60});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Driver().PressPointer({40, 60});  // already held: only a move
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The release carries its own position, so the mouse ends at (45, 60) without a separate move.
    Driver().ReleasePointer({45, 60});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), glm::vec3(45, 60, 0));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "no such button";
}

TEST_F(InputTest, CancelAllCancelsFingersAndReleasesButtons) {
    Driver().TouchDown(0, {1, 1});
    Driver().PressPointer({2, 2});
    // The step makes both the finger and the button held before the cancel, so there is something
    // to cancel and release.
    Step();
    Eng().GetSystem<InputSystem>()->FeedCancelAll();
    Step();
    // A canceled finger is listed for one last frame, as an ended one is.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, UnknownFingersAndBadIndexes) {
    Driver().TouchMove(9, {1, 1});
    Driver().TouchUp(9, {1, 1});
    Step();
    EXPECT_EQ(Input::TouchCount(), 0) << "a finger that is not down neither moves nor lifts";
    // With no touches even index 0 is out of range. Touch indexes throw, whereas an unknown mouse
    // button just reads as not pressed.
    EXPECT_THROW(Input::GetTouch(0), std::out_of_range);
    EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

}  // namespace
}  // namespace engine
