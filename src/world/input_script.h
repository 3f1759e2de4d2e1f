#pragma once
// Scripted input for tests and demos, and recording of the player's input in the same
// form. A script is a text file of lines
//   STEP key down VK | STEP key up VK | STEP mouse X Y |
//   STEP mouse down left|right|middle | STEP mouse up ... | STEP wheel up|down
// applied before step STEP (the game's first step is 1) as if the window had received
// them; X Y are window client coordinates. A line
//   STEP answer TEXT
// queues TEXT (the rest of the line, possibly empty) as the answer of the next dialog
// shown from step STEP on (step 1 includes the game's start). Blank lines and lines
// starting with # are ignored.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hearth {

struct InputEvent {
  enum Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel } kind = KeyDown;
  int32_t value = 0;  // key code; button 1..3; wheel 1 up, 0 down
  int32_t x = 0, y = 0;
};

struct ScriptedInput {
  int64_t step = 0;
  InputEvent event;
  bool isAnswer = false;  // an answer line: `answer` holds the text, `event` is unused
  std::string answer;
};

// Parses a script; on a malformed line returns false with an error naming the line.
bool ParseInputScript(std::string_view text, std::vector<ScriptedInput>& out, std::string& error);
// The line that stands for the event at a step.
std::string FormatInput(int64_t step, const InputEvent& event);

// Reads the script file and makes it the only source of input. False with an error.
bool LoadInputScript(const std::string& file, std::string& error);
// Starts writing the player's input to the file. False with an error.
bool StartRecordingInput(const std::string& file, std::string& error);
void StopInputScript();
bool ScriptedInputActive();
// Notes an event the window received, for the record file.
void RecordInput(const InputEvent& event);
// Delivers an event to the input handlers as the window would.
void DeliverInput(const InputEvent& event);
// Before every step: the step's scripted events are delivered; recording learns the
// step number.
void BeforeStepInput();

// The next scripted dialog answer that is due, if the script has one.
bool TakeScriptedAnswer(std::string& answer);
// Notes the player's answer to a dialog, for the record file.
void RecordDialogAnswer(std::string_view answer);

}  // namespace hearth
