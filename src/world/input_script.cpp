/*
 * Plays input scripts and records live input in the same text form, all held in one static
 * ScriptState. A loaded script is parsed, and its answer lines are split into their own queue.
 * BeforeStepInput runs before each step: it advances the step counter and sends every due event
 * through DeliverInput to the handlers the window uses. Recording tags input arriving between
 * steps with the next step, holds mouse motion back to one line per step, and tags dialog answers
 * with the current step.
 */
#include "world/input_script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "graphics/window.h"
#include "platform/sdl_window.h"
#include "world/input.h"

namespace hearth {

namespace {

struct ScriptState {
  bool active = false;
  std::vector<ScriptedInput> events;
  size_t next = 0;
  std::vector<ScriptedInput> answers;  // the answer lines, in file order
  size_t nextAnswer = 0;
  int64_t step = 0;  // the step about to run
  std::FILE* record = nullptr;
  // These start at INT32_MIN so that the first recorded motion is always written, whatever its
  // position.
  int32_t recordedX = INT32_MIN, recordedY = INT32_MIN;
  int32_t pendingX = 0, pendingY = 0;
  bool pendingMove = false;
};

ScriptState& State() {
  static ScriptState s;
  return s;
}

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

template <class T>
bool Number(std::string_view w, T& out) {
  const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
  // The whole word must be a number: "12x" fails because the parse stops before its end.
  return ec == std::errc() && p == w.data() + w.size();
}

int32_t ButtonNamed(std::string_view w) {
  if (w == "left") return 1;
  if (w == "right") return 2;
  if (w == "middle") return 3;
  return 0;
}

const char* ButtonName(int32_t b) { return b == 1 ? "left" : b == 2 ? "right" : "middle"; }

bool ParseLine(const std::vector<std::string_view>& w, ScriptedInput& out) {
  if (w.size() < 3 || !Number(w[0], out.step) || out.step < 1) return false;
  InputEvent& e = out.event;
  // A mouse line whose third word is down or up is always taken as a button line, so "mouse down
  // 5" fails rather than being read as a move.
  if (w[1] == "key" && w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
    e.kind = w[2] == "down" ? InputEvent::KeyDown : InputEvent::KeyUp;
    return Number(w[3], e.value) && e.value >= 0 && e.value < kKeyCount;
  }
  if (w[1] == "mouse" && w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
    e.kind = w[2] == "down" ? InputEvent::MouseDown : InputEvent::MouseUp;
    e.value = ButtonNamed(w[3]);
    return e.value != 0;
  }
  if (w[1] == "mouse" && w.size() == 4) {
    e.kind = InputEvent::MouseMove;
    return Number(w[2], e.x) && Number(w[3], e.y);
  }
  if (w[1] == "wheel" && w.size() == 3 && (w[2] == "up" || w[2] == "down")) {
    e.kind = InputEvent::Wheel;
    e.value = w[2] == "up" ? 1 : 0;
    return true;
  }
  return false;
}

void WriteRecord(int64_t step, const InputEvent& e) {
  ScriptState& s = State();
  if (!s.record) return;
  const std::string line = FormatInput(step, e) + "\n";
  std::fwrite(line.data(), 1, line.size(), s.record);
  std::fflush(s.record);
}

// Mouse motion is written once per step, and before any button that follows it.
void FlushMove() {
  ScriptState& s = State();
  if (!s.pendingMove) return;
  s.pendingMove = false;
  // A move back to the position last written adds no line.
  if (s.pendingX == s.recordedX && s.pendingY == s.recordedY) return;
  s.recordedX = s.pendingX;
  s.recordedY = s.pendingY;
  // The move is tagged with the next step, because input arriving now is applied before that step
  // runs.
  WriteRecord(s.step + 1, InputEvent{InputEvent::MouseMove, 0, s.pendingX, s.pendingY});
}

// Scripts carry keys, not text: the character a key types on a plain keyboard goes
// with it, so that typed text replays too.
void TypeKey(int32_t vk) {
  const bool shift = KeyboardMouse().KeyDown[16];
  // Keys 65 to 90 type a letter: 65 gives 97 without the key-16 flag held, and 65 with it. Digits,
  // space and the listed control keys type their own code.
  if (vk >= 65 && vk <= 90) {
    HandleCharacter(static_cast<uint8_t>(shift ? vk : vk + 32));
  } else if ((vk >= 48 && vk <= 57) || vk == 32 || vk == 8 || vk == 9 || vk == 13 || vk == 27) {
    HandleCharacter(static_cast<uint8_t>(vk));
  }
}

}  // namespace

bool ParseInputScript(std::string_view text, std::vector<ScriptedInput>& out, std::string& error) {
  out.clear();
  int lineNumber = 0;
  size_t pos = 0;
  // The "<=" and the break on the last line make a final line without a newline count. A trailing
  // newline yields an empty line, which is skipped.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = Words(line);
    // A line is a comment only when its first word starts with #.
    if (words.empty() || words[0].front() == '#') {
      if (end == text.size()) break;
      continue;
    }
    ScriptedInput item;
    if (words.size() >= 2 && words[1] == "answer" && Number(words[0], item.step) && item.step >= 1) {
      // The text is the rest of the line after one separator, spaces kept.
      const size_t at = static_cast<size_t>(words[1].data() - line.data()) + words[1].size();
      item.isAnswer = true;
      item.answer = std::string(at < line.size() ? line.substr(at + 1) : std::string_view());
    } else if (!ParseLine(words, item)) {
      error = "line " + std::to_string(lineNumber) + ": cannot read '" + std::string(line) + "'";
      return false;
    }
    // Events are applied in file order; a step that goes back would be reordered
    // silently, which hides a mistake in a hand-written script.
    if (!out.empty() && item.step < out.back().step) {
      error = "line " + std::to_string(lineNumber) + ": step " + std::to_string(item.step) +
              " comes before step " + std::to_string(out.back().step) + " of an earlier line";
      return false;
    }
    out.push_back(item);
    if (end == text.size()) break;
  }
  return true;
}

std::string FormatInput(int64_t step, const InputEvent& e) {
  std::string s = std::to_string(step) + " ";
  switch (e.kind) {
    case InputEvent::KeyDown: return s + "key down " + std::to_string(e.value);
    case InputEvent::KeyUp: return s + "key up " + std::to_string(e.value);
    case InputEvent::MouseMove: return s + "mouse " + std::to_string(e.x) + " " + std::to_string(e.y);
    case InputEvent::MouseDown: return s + "mouse down " + ButtonName(e.value);
    case InputEvent::MouseUp: return s + "mouse up " + ButtonName(e.value);
    case InputEvent::Wheel: return s + (e.value ? "wheel up" : "wheel down");
  }
  return s;
}

namespace {

void SplitAnswers(ScriptState& s) {
  std::vector<ScriptedInput> events;
  // Answers keep their file order in their own queue, so TakeScriptedAnswer can consume them with
  // one index.
  for (ScriptedInput& item : s.events) (item.isAnswer ? s.answers : events).push_back(std::move(item));
  s.events = std::move(events);
}

}  // namespace

bool LoadInputScript(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file;
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  ScriptState& s = State();
  if (!ParseInputScript(text.str(), s.events, error)) {
    error = file + ": " + error;
    return false;
  }
  // The answer queue is cleared before the split, because SplitAnswers appends to it.
  s.answers.clear();
  s.nextAnswer = 0;
  SplitAnswers(s);
  s.active = true;
  s.next = 0;
  s.step = 0;
  return true;
}

bool StartRecordingInput(const std::string& file, std::string& error) {
  ScriptState& s = State();
  if (s.record) std::fclose(s.record);
  s.record = std::fopen(file.c_str(), "wb");
  if (!s.record) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

void StopInputScript() {
  ScriptState& s = State();
  if (s.record) std::fclose(s.record);
  // Resetting the whole state also ends playback and sets the step count back to 0.
  s = ScriptState{};
}

bool ScriptedInputActive() { return State().active; }

void RecordInput(const InputEvent& e) {
  ScriptState& s = State();
  if (!s.record) return;
  // Motion only updates the pending position, and FlushMove writes it before the next other event
  // or at the next step. Many motion events in one step become one line.
  if (e.kind == InputEvent::MouseMove) {
    s.pendingX = e.x;
    s.pendingY = e.y;
    s.pendingMove = true;
    return;
  }
  FlushMove();
  WriteRecord(s.step + 1, e);
}

void DeliverInput(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::KeyDown:
      HandleKeyDown(e.value);
      // Replayed keys also type their character, since scripts hold no text lines.
      TypeKey(e.value);
      break;
    case InputEvent::KeyUp: HandleKeyUp(e.value); break;
    // A move places the system cursor at the window position plus the client coordinates; it does
    // not set any input flag.
    case InputEvent::MouseMove: PlatformSetCursorScreenPos(WindowX() + e.x, WindowY() + e.y); break;
    case InputEvent::MouseDown: HandleMouseDown(e.value); break;
    case InputEvent::MouseUp: HandleMouseUp(e.value); break;
    case InputEvent::Wheel: HandleWheel(e.value != 0); break;
  }
}

void BeforeStepInput() {
  ScriptState& s = State();
  // The flush comes before the increment, so motion seen since the last step is tagged with the
  // step now starting.
  FlushMove();
  ++s.step;
  while (s.active && s.next < s.events.size() && s.events[s.next].step <= s.step) {
    const InputEvent& e = s.events[s.next++].event;
    // Played input is recorded as the player's would be, so that a recording made
    // while playing a script replays the same run.
    if (s.record) {
      // The event is written with s.step, which is already the running step. recordedX/Y follow
      // it, so a pending move to the same spot is not written again.
      WriteRecord(s.step, e);
      if (e.kind == InputEvent::MouseMove) {
        s.recordedX = e.x;
        s.recordedY = e.y;
      }
    }
    DeliverInput(e);
  }
}

bool TakeScriptedAnswer(std::string& answer) {
  ScriptState& s = State();
  if (!s.active || s.nextAnswer >= s.answers.size()) return false;
  // Dialogs of the game's start come before step 1 begins: they see step 1's answers.
  const int64_t step = std::max<int64_t>(s.step, 1);
  // Answers are taken strictly in order; while the next one is due at a later step, none is given.
  if (s.answers[s.nextAnswer].step > step) return false;
  answer = s.answers[s.nextAnswer++].answer;
  return true;
}

void RecordDialogAnswer(std::string_view answer) {
  ScriptState& s = State();
  if (!s.record) return;
  FlushMove();
  // The answer is tagged with the current step rather than the next, because the dialog shows
  // during that step. Step 0, before the first step, becomes 1 to match TakeScriptedAnswer.
  const std::string line = std::to_string(std::max<int64_t>(s.step, 1)) + " answer " + std::string(answer) + "\n";
  std::fwrite(line.data(), 1, line.size(), s.record);
  std::fflush(s.record);
}

}  // namespace hearth
