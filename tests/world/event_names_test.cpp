/*
 * Checks the exact English names that EventName gives for each event type and number, including
 * the texts for numbers it does not know. It also checks KeyName's texts for the no-key, any-key
 * and unknown codes.
 */
#include <gtest/gtest.h>

#include "world/event_names.h"
#include "world/object.h"

namespace hearth {
namespace {

TEST(EventNames, ExactTexts) {
  Objects().Clear();
  // One object exists, so a collision with object 0 has a name to show (its default name), while
  // object 9 shows <undefined>.
  AddObject();
  // The texts are compared exactly, spaces included. The plain step event has a leading space.
  // Numbers outside a type's known range, such as mouse 12 and 20 or other 26, give <unknown>.
  const struct {
    int32_t type, number;
    const char* name;
  } cases[] = {
      {0, 0, "Create Event"},
      {1, 0, "Destroy Event"},
      {8, 0, "Draw Event"},
      {2, 11, "Alarm Event for alarm 11"},
      {3, 0, " Step Event"},
      {3, 1, "Begin Step Event"},
      {3, 2, "End Step Event"},
      {3, 5, "<unknown> Step Event"},
      {4, 0, "Collision Event with object __newobject0"},
      {4, 9, "Collision Event with object <undefined>"},
      {5, 37, "Keyboard Event for <Left> Key"},
      {9, 81, "Key Press Event for Q-key Key"},
      {10, 55, "Key Release Event for 7-key Key"},
      {5, 96, "Keyboard Event for Keypad 0 Key"},
      {5, 123, "Keyboard Event for F12 Key"},
      {5, 200, "Keyboard Event for <unknown> Key"},
      {6, 0, "Mouse Event for Left Button"},
      {6, 11, "Mouse Event for Mouse Leave"},
      {6, 12, "Mouse Event for <unknown>"},
      {6, 16, "Mouse Event for Joystick 1 Left"},
      {6, 20, "Mouse Event for <unknown>"},
      {6, 21, "Mouse Event for Joystick 1 Button 1"},
      {6, 28, "Mouse Event for Joystick 1 Button 8"},
      {6, 34, "Mouse Event for Joystick 2 Down"},
      {6, 43, "Mouse Event for Joystick 2 Button 8"},
      {6, 50, "Mouse Event for Glob Left Button"},
      {6, 52, "Mouse Event for Glob Middle Button"},
      {6, 53, "Mouse Event for Glob Left Pressed"},
      {6, 58, "Mouse Event for Glob Middle Released"},
      {6, 61, "Mouse Event for Mouse Wheel Down"},
      {7, 0, "Other Event: Outside Room"},
      {7, 9, "Other Event: No More Health"},
      {7, 25, "Other Event: User Defined 15"},
      {7, 30, "Other Event: Close Button"},
      {7, 47, "Other Event: Outside View 7"},
      {7, 50, "Other Event: Boundary View 0"},
      {7, 26, "Other Event: <unknown>"},
      {11, 0, "<Unknown Event>"},
  };
  // Streaming type/number names the failing case in the test output.
  for (const auto& c : cases) EXPECT_EQ(EventName(c.type, c.number), c.name) << c.type << "/" << c.number;
  EXPECT_EQ(KeyName(0), "<no key>");
  EXPECT_EQ(KeyName(1), "<any key>");
  EXPECT_EQ(KeyName(108), "<unknown>");
}

}  // namespace
}  // namespace hearth
