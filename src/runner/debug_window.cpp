/*
 * Shows the debug session in an SDL tool window of its own, plus one window for each visible
 * information window, all drawn with Dear ImGui, and turns clicks and shortcuts into debug
 * commands. All state lives in one function-local static DebugWindowState. A click during a frame
 * only queues a Command. Frame draws everything, then takes the queue and runs each command's idle
 * or inStep action, depending on whether it was called from the paused loop or after a step.
 * RunDebugGame opens the window, registers ClaimEvent with the event pump and FrameAfterStep as
 * the debug view, runs the game, keeps drawing while the game is paused, and unregisters both once
 * the game ends.
 */
#include "runner/debug_window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/runner_state.h"
#include "graphics/device.h"
#include "platform/modal_window.h"
#include "platform/event_pump.h"
#include "platform/tool_window.h"
#include "world/debug_commands.h"
#include "world/game_state.h"
#include "world/main_loop.h"

namespace hearth {

namespace {

// The debug windows stay on top and can grow, never shrink below their designed size.
std::unique_ptr<ToolWindow> OpenDebugToolWindow(const std::string& caption, int x, int y, int w, int h) {
  ModalWindowShape shape;
  shape.title = caption;
  shape.x = x;
  shape.y = y;
  shape.width = w;
  shape.height = h;
  shape.flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALWAYS_ON_TOP;
  auto window = std::make_unique<ToolWindow>(shape);
  // When the SDL window could not be created, window() is null and no minimum is set; callers
  // check Ok() on the result.
  if (window->window()) SDL_SetWindowMinimumSize(window->window(), w, h);
  return window;
}

// A question as the window asks it: a title, a prompt and the text typed so far.
struct Question {
  std::string title, prompt;
  // ImGui edits this buffer in place: 4096 bytes including the terminating zero, so text beyond
  // 4095 characters is cut off.
  std::array<char, 4096> text{};
  // Called through Queue after the frame is drawn, never from inside the popup.
  std::function<void(const std::string&)> answer;
  bool multiline = false;
  // A one-shot request: DrawQuestion opens the popup the next time it runs and clears the flag,
  // and the popup then stays open until OK or Cancel.
  bool open = false;
};

// A command clicked during a frame runs after the frame is drawn. Running the game
// (Run, Step, Restart while paused) is only for the paused loop: inside a step the
// command does what it does while the game runs, or nothing.
struct Command {
  // Run when Frame is called from the paused loop; inStep is run when Frame is called after a
  // step. A null action means the command does nothing in that context.
  std::function<void()> idle;
  std::function<void()> inStep;
};

struct InfoView {
  std::unique_ptr<ToolWindow> window;
  Question save;
};

struct DebugWindowState {
  std::unique_ptr<ToolWindow> main;
  Question question;
  std::string message;  // a message box's text, while one is up
  size_t selected = 0;  // the selected watch row; the row after the last is the empty one
  std::vector<Command> commands;
  // Info views by window: global, instances, messages, then the locals.
  std::vector<InfoView> infos;
  bool closing = false;
  // SDL ticks of the last drawn frame, which FrameAfterStep uses to space frames out.
  Uint32 lastFrame = 0;
};

DebugWindowState& State() {
  // Created on first use and kept until the program ends; CloseWindows releases the windows it
  // holds.
  static DebugWindowState state;
  return state;
}

// The same action in both contexts, so the command runs whether the game is paused or inside a
// step.
void Queue(const std::function<void()>& run) { State().commands.push_back({run, run}); }
// inStep defaults to null, so Run or Step clicked while a step is running is dropped.
void QueueIdle(std::function<void()> idle, std::function<void()> inStep = nullptr) {
  State().commands.push_back({std::move(idle), std::move(inStep)});
}

void Ask(Question& q, const std::string& title, const std::string& prompt, const std::string& start,
         std::function<void(const std::string&)> answer, bool multiline = false) {
  q.title = title;
  q.prompt = prompt;
  q.text.fill('\0');
  // The buffer is zeroed first and at most size - 1 characters are copied, so the text always
  // stays terminated.
  start.copy(q.text.data(), q.text.size() - 1);
  q.answer = std::move(answer);
  q.multiline = multiline;
  q.open = true;
}

// The file dialogs' default extension.
std::string WithDefaultExtension(std::string file) {
  // "watch" becomes "watch.txt", "watch.log" is kept as is, and an empty name stays empty so that
  // callers can skip it.
  if (!file.empty() && std::filesystem::path(file).extension().empty()) file += ".txt";
  return file;
}

void DrawQuestion(Question& q) {
  if (q.open) {
    ImGui::OpenPopup(q.title.c_str());
    q.open = false;
  }
  // Spans the display width minus 16 pixels; a height of 0 lets ImGui fit the content.
  ImGui::SetNextWindowSize(ImVec2(ImGui::GetIO().DisplaySize.x - 16, 0));
  if (!ImGui::BeginPopupModal(q.title.c_str(), nullptr, ImGuiWindowFlags_NoResize)) return;
  ImGui::TextWrapped("%s", q.prompt.c_str());
  if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
  bool ok = false;
  if (q.multiline) {
    ImGui::InputTextMultiline("##answer", q.text.data(), q.text.size(), ImVec2(-1, 120));
  } else {
    // Only the single-line field confirms on Enter. In the multiline field Enter adds a line
    // break, so only the OK button answers.
    ok = ImGui::InputText("##answer", q.text.data(), q.text.size(), ImGuiInputTextFlags_EnterReturnsTrue);
  }
  ok = ImGui::Button("OK", ImVec2(75, 0)) || ok;
  ImGui::SameLine();
  const bool cancel = ImGui::Button("Cancel", ImVec2(75, 0));
  if (ok) {
    // The text and callback are copied into the queued command, so it does not depend on q, which
    // a later Ask may overwrite before the command runs.
    const std::string text(q.text.data());
    auto answer = q.answer;
    Queue([answer, text] { answer(text); });
  }
  if (ok || cancel) ImGui::CloseCurrentPopup();
  ImGui::EndPopup();
}

void ShowMessage(std::string text) { State().message = std::move(text); }

// A non-empty message acts as the flag: the popup is requested every frame until OK clears the
// text.
void DrawMessage() {
  DebugWindowState& s = State();
  if (s.message.empty()) return;
  ImGui::OpenPopup("##message");
  if (ImGui::BeginPopupModal("##message", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar)) {
    ImGui::TextUnformatted(s.message.c_str());
    if (ImGui::Button("OK", ImVec2(75, 0))) {
      s.message.clear();
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
}

// ---- the commands as the window offers them --------------------------------------------

void QueueRestart() {
  // While paused, Restart always restarts. Inside a step it restarts only if the game is not
  // paused.
  QueueIdle(&DebugRestart, [] {
    if (!Game().GamePaused) DebugRestart();
  });
}

void AskAdd() {
  Ask(State().question, "Provide an expression.", "Please type in the expression", "",
      [](const std::string& text) { WatchAdd(text); });
}

void AskChange() {
  const size_t row = State().selected;
  // The selection sits on the empty row after the last watch, so Change acts as Add.
  if (row >= Debug().watches.size()) {
    AskAdd();
    return;
  }
  // The row is captured when asked, so WatchChange edits that row even if the selection moves
  // before the answer arrives.
  Ask(State().question, "Provide an expression.", "Please type in the expression", Debug().watches[row].expression,
      [row](const std::string& text) { WatchChange(row, text); });
}

void DeleteSelected() {
  // The selection is read when the command runs, not when Delete was clicked.
  Queue([] { WatchDelete(State().selected); });
}

void AskLoad() {
  Ask(State().question, "Load watch expressions", "The text file to load the expressions from", "",
      [](const std::string& file) {
        // The error names the file as typed, without the added extension.
        if (!file.empty() && !WatchLoad(WithDefaultExtension(file))) ShowMessage("Cannot read the file " + file);
      });
}

void AskSave() {
  Ask(State().question, "Save watch expressions", "The text file to save the expressions in", "",
      [](const std::string& file) {
        if (!file.empty() && !WatchSave(WithDefaultExtension(file))) ShowMessage("Cannot write the file " + file);
      });
}

void AskExecute() {
  Ask(
      State().question, "Execute some code.", "Please type in the code", Debug().lastCode,
      [](const std::string& code) {
        // Non-empty code is compiled and run; if compiling fails, a message box says so.
        if (!code.empty() && !DebugExecuteCode(code)) ShowMessage("COMPILE ERROR");
        if (code.empty()) Debug().lastCode = code;
      },
      true);
}

void AskSpeed() {
  Ask(State().question, "Changing Game Speed.", "Please provide the new speed", DebugCurrentSpeedText(),
      [](const std::string& answer) { DebugSetSpeed(answer); });
}

void AskLocal() {
  Ask(State().question, "Showing Local Variables.", "Please provide the instance id or object name.", "",
      [](const std::string& answer) { DebugShowLocal(answer); });
}

// Run items are enabled by the command states, while every Watch and Tools item is always enabled.
void RunMenu(const DebugCommandStates& on) {
  if (ImGui::BeginMenu("Run")) {
    if (ImGui::MenuItem("Run", "Ctrl+Alt+R", false, on.run)) QueueIdle(&DebugRun);
    if (ImGui::MenuItem("Pause", "Ctrl+Alt+P", false, on.pause)) Queue(&DebugPause);
    if (ImGui::MenuItem("Step", "Ctrl+Alt+S", false, on.step)) QueueIdle(&DebugStep);
    ImGui::Separator();
    if (ImGui::MenuItem("Restart", "Ctrl+Alt+N", false, on.restart)) QueueRestart();
    if (ImGui::MenuItem("Stop", "Alt+F4", false, on.stop)) Queue(&DebugStop);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Watch")) {
    if (ImGui::MenuItem("Add", "Ctrl+A")) AskAdd();
    if (ImGui::MenuItem("Change", "Ctrl+H")) AskChange();
    if (ImGui::MenuItem("Delete", "Del")) DeleteSelected();
    if (ImGui::MenuItem("Clear", "Ctrl+C")) Queue(&WatchClear);
    ImGui::Separator();
    if (ImGui::MenuItem("Load ...", "Ctrl+L")) AskLoad();
    if (ImGui::MenuItem("Save ...", "Ctrl+S")) AskSave();
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Tools")) {
    if (ImGui::MenuItem("Execute Code ...", "Ctrl+E")) AskExecute();
    if (ImGui::MenuItem("Set Speed ...")) AskSpeed();
    ImGui::Separator();
    if (ImGui::MenuItem("Show Global Variables")) Queue(&DebugShowGlobal);
    if (ImGui::MenuItem("Show Local Variables")) AskLocal();
    if (ImGui::MenuItem("Show Instances")) Queue(&DebugShowInstances);
    if (ImGui::MenuItem("Show Messages")) Queue(&DebugShowMessages);
    ImGui::EndMenu();
  }
}

bool ToolButton(const char* label, const char* hint, bool enabled) {
  if (!enabled) ImGui::BeginDisabled();
  const bool clicked = ImGui::Button(label, ImVec2(0, 24));
  if (!enabled) ImGui::EndDisabled();
  // AllowWhenDisabled keeps the hint visible on a greyed-out button. SameLine(0, 2) keeps the next
  // button on the same row, so ToolBar ends each row with NewLine.
  if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", hint);
  ImGui::SameLine(0, 2);
  return clicked;
}

void ToolBar(const DebugCommandStates& on) {
  if (ToolButton("Run", "Run or resume the game", on.run)) QueueIdle(&DebugRun);
  if (ToolButton("Pause", "Pause the game", on.pause)) Queue(&DebugPause);
  if (ToolButton("Step", "Take a single step", on.step)) QueueIdle(&DebugStep);
  if (ToolButton("Restart", "Restart the game", on.restart)) QueueRestart();
  if (ToolButton("Stop", "Ends the game", on.stop)) Queue(&DebugStop);
  // The window is narrow: the watch buttons take a row of their own.
  ImGui::NewLine();
  if (ToolButton("Add", "Add an expression to watch", true)) AskAdd();
  if (ToolButton("Change", "Change the selected watch expression", true)) AskChange();
  if (ToolButton("Delete", "Delete the selected watch expression", true)) DeleteSelected();
  if (ToolButton("Clear", "Clear all watch expressions", true)) Queue(&WatchClear);
  ImGui::NewLine();
}

void Shortcuts(const DebugCommandStates& on) {
  const ImGuiIO& io = ImGui::GetIO();
  // While a question or message popup is up, or a text field has focus, keys are left to typing.
  if (ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId) || io.WantTextInput) return;
  auto pressed = [](SDL_Scancode key) { return ImGui::IsKeyPressed(key, false); };
  // Ctrl+Alt is tested first and returns early, so Ctrl+Alt+S means Step and never also Save.
  if (io.KeyCtrl && io.KeyAlt) {
    if (pressed(SDL_SCANCODE_R) && on.run) QueueIdle(&DebugRun);
    if (pressed(SDL_SCANCODE_P) && on.pause) Queue(&DebugPause);
    if (pressed(SDL_SCANCODE_S) && on.step) QueueIdle(&DebugStep);
    if (pressed(SDL_SCANCODE_N) && on.restart) QueueRestart();
    return;
  }
  if (io.KeyCtrl) {
    if (pressed(SDL_SCANCODE_A)) AskAdd();
    if (pressed(SDL_SCANCODE_H)) AskChange();
    if (pressed(SDL_SCANCODE_C)) Queue(&WatchClear);
    if (pressed(SDL_SCANCODE_L)) AskLoad();
    if (pressed(SDL_SCANCODE_S)) AskSave();
    if (pressed(SDL_SCANCODE_E)) AskExecute();
  } else if (pressed(SDL_SCANCODE_DELETE)) {
    DeleteSelected();
  }
}

void WatchGrid() {
  DebugWindowState& s = State();
  const std::vector<DebugWatch>& watches = Debug().watches;
  // Clamps the selection after watches were removed; the highest allowed value, watches.size(), is
  // the empty row.
  if (s.selected > watches.size()) s.selected = watches.size();
  const float statusHeight = ImGui::GetFrameHeightWithSpacing();
  const ImGuiTableFlags flags = ImGuiTableFlags_Borders | ImGuiTableFlags_Resizable | ImGuiTableFlags_ScrollY |
                                ImGuiTableFlags_RowBg;
  // The negative height fills the window minus one line, leaving room for the status bar below the
  // table.
  if (!ImGui::BeginTable("WatchGrid", 2, flags, ImVec2(0, -statusHeight))) return;
  ImGui::TableSetupScrollFreeze(0, 1);
  ImGui::TableSetupColumn("Expression", ImGuiTableColumnFlags_WidthFixed, 136);
  ImGui::TableSetupColumn("Value", ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableHeadersRow();
  // Runs one row past the last watch to draw the empty row. Double-clicking that row opens Add
  // through AskChange.
  for (size_t row = 0; row <= watches.size(); ++row) {
    ImGui::TableNextRow();
    ImGui::TableSetColumnIndex(0);
    // Expressions may repeat or be empty, so the row number gives each Selectable its own ID.
    ImGui::PushID(static_cast<int>(row));
    const char* expression = row < watches.size() ? watches[row].expression.c_str() : "";
    if (ImGui::Selectable(expression, s.selected == row,
                          ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick)) {
      s.selected = row;
      if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) AskChange();
    }
    ImGui::PopID();
    ImGui::TableSetColumnIndex(1);
    if (row < watches.size()) ImGui::TextUnformatted(watches[row].value.c_str());
  }
  ImGui::EndTable();
}

void StatusBar() {
  const DebugSession& d = Debug();
  ImGui::Separator();
  ImGui::TextUnformatted(d.fpsText.c_str());
  ImGui::SameLine(60);
  ImGui::TextUnformatted(d.instancesText.c_str());
  ImGui::SameLine(120);
  ImGui::TextUnformatted(d.mouseText.c_str());
}

void DrawMain() {
  DebugWindowState& s = State();
  // Read once per frame, so the menu, the toolbar and the shortcuts agree on what is enabled.
  const DebugCommandStates on = DebugEnabledCommands();
  s.main->Begin();
  ImGui::Begin("##debug", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_MenuBar |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  if (ImGui::BeginMenuBar()) {
    RunMenu(on);
    ImGui::EndMenuBar();
  }
  ToolBar(on);
  WatchGrid();
  StatusBar();
  Shortcuts(on);
  DrawQuestion(s.question);
  DrawMessage();
  ImGui::End();
  s.main->End();
}

// ---- the information windows -------------------------------------------------------------

std::vector<DebugInfoWindow*> InfoWindows() {
  DebugSession& d = Debug();
  // This order (global, instances, messages, then the locals) is also the index into
  // DebugWindowState::infos, so a local's view follows its position in d.locals.
  std::vector<DebugInfoWindow*> all = {&d.global, &d.instances, &d.messages};
  for (DebugLocalWindow& local : d.locals) all.push_back(&local);
  return all;
}

void DrawInfo(DebugInfoWindow& info, InfoView& view) {
  if (!view.window) {
    // Opened lazily the first time the window is shown. If opening fails, the info is hidden, so
    // the open is not retried every frame.
    view.window = OpenDebugToolWindow(info.caption, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 296, 518);
    if (!view.window->Ok()) {
      view.window.reset();
      info.visible = false;
      return;
    }
  }
  // Set every frame, so a caption changed by the session shows at once.
  view.window->SetCaption(info.caption);
  view.window->Begin();
  ImGui::Begin("##info", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
  if (ImGui::Button("Save", ImVec2(0, 24))) {
    // The text is copied at the click, so the saved file holds what was shown then, not what the
    // window shows when the answer comes.
    const std::string text = info.text;
    Ask(view.save, "Save the information", "The text file to save the information in", "",
        [text](const std::string& file) {
          if (!file.empty() && !SaveDebugText(text, WithDefaultExtension(file)))
            ShowMessage("Cannot write the file " + file);
        });
  }
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("Save the information");
  ImGui::BeginChild("InfoMemo", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  std::string shown;
  shown.reserve(info.text.size());
  // Dropping '\r' makes a CR LF line ending show as a single line break.
  for (char c : info.text)
    if (c != '\r') shown += c;
  ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
  ImGui::EndChild();
  DrawQuestion(view.save);
  ImGui::End();
  view.window->End();
}

void DrawInfos() {
  DebugWindowState& s = State();
  const std::vector<DebugInfoWindow*> infos = InfoWindows();
  // The view list only grows, keeping view i paired with info window i.
  if (s.infos.size() < infos.size()) s.infos.resize(infos.size());
  for (size_t i = 0; i < infos.size(); ++i) {
    if (infos[i]->visible) {
      DrawInfo(*infos[i], s.infos[i]);
    } else {
      // A hidden info's SDL window is destroyed and is opened afresh when shown again.
      s.infos[i].window.reset();
    }
  }
}

// ---- events and frames -------------------------------------------------------------------

// The events of the debug and information windows go to them alone.
bool ClaimEvent(const SDL_Event& e) {
  DebugWindowState& s = State();
  if (!s.main) return false;
  const Uint32 id = EventWindowId(e);
  // Events that carry no window ID are left to the other handlers.
  if (id == 0) return false;
  const bool close = e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE;
  if (id == s.main->Id()) {
    s.main->Process(e);
    // Closing the debug window ends the game.
    if (close) s.closing = true;
    return true;
  }
  const std::vector<DebugInfoWindow*> infos = InfoWindows();
  for (size_t i = 0; i < s.infos.size() && i < infos.size(); ++i) {
    if (s.infos[i].window && s.infos[i].window->Id() == id) {
      s.infos[i].window->Process(e);
      if (close) infos[i]->visible = false;
      return true;
    }
  }
  // The game window: with other windows open, closing it sends no quit of its own.
  if (close) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  return false;
}

// Draws the windows, then runs what was clicked. Inside a step only the commands that
// make sense while the game runs are carried out.
void Frame(bool idle) {
  DebugWindowState& s = State();
  if (!s.main) return;
  DrawMain();
  DrawInfos();
  // Stamped before the commands run, so the time a command takes counts toward the next 30 ms.
  s.lastFrame = SDL_GetTicks();
  std::vector<Command> commands;
  // Swapping empties the queue first, so a command that queues another sees it run in the next
  // frame.
  commands.swap(s.commands);
  if (s.closing) {
    s.closing = false;
    // Closing the debug window stops the game in both contexts, after the commands clicked in this
    // frame.
    commands.push_back({&DebugStop, &DebugStop});
  }
  for (const Command& c : commands) {
    const std::function<void()>& run = idle ? c.idle : c.inStep;
    if (run) run();
  }
}

// After every step: at most one frame every 30 ms, so a fast game is not slowed down.
void FrameAfterStep() {
  // SDL ticks are unsigned 32-bit values, so the subtraction still gives the right gap after the
  // counter wraps.
  if (SDL_GetTicks() - State().lastFrame >= 30) Frame(false);
}

bool OpenWindow() {
  DebugWindowState& s = State();
  s.main = OpenDebugToolWindow("Debug Information", 10, 10, 260, 400);
  // When the window fails, nothing is registered, and RunDebugGame goes on as if headless.
  if (!s.main->Ok()) {
    s.main.reset();
    return false;
  }
  AddEventClaimer(&ClaimEvent);
  SetDebugView(&FrameAfterStep);
  return true;
}

void CloseWindows() {
  DebugWindowState& s = State();
  SetDebugView(nullptr);
  RemoveEventClaimer(&ClaimEvent);
  s.infos.clear();
  s.main.reset();
}

}  // namespace

void RunDebugGame() {
  ShowDebugSession();
  const bool window = !Runner().options.headless && OpenWindow();
  RunGame();
  // Paused: the windows stay alive and the game window keeps its last picture until a
  // command runs the game again or ends it.
  while (Runner().GameRunning) {
    if (!window) {
      // Nothing on screen could resume the game.
      DebugRun();
      continue;
    }
    ProcessWindowMessages();
    UpdateDebugMousePanel();
    Frame(true);
    RefreshScreen();
    // Waits 15 ms between paused frames instead of spinning.
    SDL_Delay(15);
  }
  // CloseWindows removes the view and the claimer before destroying the windows, so no later step
  // or event reaches a destroyed window.
  if (window) CloseWindows();
}

}  // namespace hearth
