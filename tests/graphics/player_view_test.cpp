// What a player sees. Headless, the runner's own screenshots of tests/games/window_room;
// on a real X server (an Xvfb of the test's own), the game window as any other X client
// sees it: found by its caption, its size and position asked of the server, its pixels
// read back with XGetImage. Nothing here looks at the runner's state from inside.
//
// The test game's colours are chosen so that every pixel tells where it came from: the
// background's left half is blue and its right half red (stretched over the room, so a
// background that is not stretched leaves the room's yellow showing), the block is green
// and the window colour orange.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>


#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "rgb_picture.h"
#include "test_support.h"

// Last: Xlib defines macros (None, Bool, Status, ...) that the project's headers must not see.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

extern char** environ;

namespace hearth::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A sanitizer build of the runner on a loaded two-core machine can take many seconds to
// compile a game and show its first frame.
constexpr auto kPatience = std::chrono::seconds(60);

constexpr uint32_t kBlue = 0x0000FF, kRed = 0xFF0000, kGreen = 0x00FF00, kOrange = 0xFF8000;
constexpr const char* kCaption = "Hearth window test";

const fs::path kWindowRoom = fs::path(HEARTH_SOURCE_DIR) / "tests/games/window_room";

// ---- pictures and the pixels expected in them -------------------------------------------

using Picture = RgbPicture;

struct Probe {
  int x, y;
  uint32_t rgb;
};

std::vector<Probe> Scaled(std::vector<Probe> probes, int factor) {
  for (Probe& p : probes) p.x *= factor, p.y *= factor;
  return probes;
}

std::vector<Probe> Moved(std::vector<Probe> probes, int dx, int dy) {
  for (Probe& p : probes) p.x += dx, p.y += dy;
  return probes;
}

std::vector<Probe> operator+(std::vector<Probe> a, const std::vector<Probe>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string Hex(uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

// Every probe that the picture does not show, one line each; empty when all match.
std::string WrongPixels(const Picture& pic, const std::vector<Probe>& probes) {
  std::ostringstream out;
  for (const Probe& p : probes) {
    if (p.x < 0 || p.y < 0 || p.x >= pic.width || p.y >= pic.height) {
      out << "  pixel " << p.x << "," << p.y << " is outside the " << pic.width << "x" << pic.height << " picture\n";
    } else if (pic.At(p.x, p.y) != p.rgb) {
      out << "  pixel " << p.x << "," << p.y << " is " << Hex(pic.At(p.x, p.y)) << ", expected " << Hex(p.rgb) << "\n";
    }
  }
  return out.str();
}

// The colours that cover at least a hundredth of the picture.
std::set<uint32_t> MainColors(const Picture& pic) {
  std::map<uint32_t, size_t> count;
  for (uint32_t c : pic.rgb) ++count[c];
  std::set<uint32_t> main;
  for (const auto& [c, n] : count) {
    if (n * 100 >= pic.rgb.size()) main.insert(c);
  }
  return main;
}

std::optional<Picture> LoadPng(const fs::path& file) {
  Picture pic = ReadRgbPicture(file);
  if (!pic.Exists()) return std::nullopt;
  return pic;
}

// What the room at 320 x 240 shows at scale 1: both background halves, the block at 60,40
// (40 x 40) with its corners just inside and the background just outside each edge.
const std::vector<Probe> kRoomPixels = {
    {10, 10, kBlue},  {150, 200, kBlue}, {170, 10, kRed},  {310, 230, kRed},  {300, 120, kRed},
    {60, 40, kGreen}, {99, 79, kGreen},  {59, 60, kBlue},  {100, 60, kBlue},  {80, 39, kBlue},
    {80, 80, kBlue},
};

// The room at 640 x 480 through a view of its top-left 160 x 120 shown in a 320 x 240 port:
// only the blue half, and the block twice its size. A sprite is drawn half a pixel up and
// left, so that at scale 1 the pixel centres inside it are exactly its own pixels; zoomed
// twice, its left edge (59.5 in the room) lands on port pixel 119, so the block covers
// 119-198 across and 79-158 down: one port pixel up and left of where scaling the whole
// region would put it.
const std::vector<Probe> kOneViewPixels = {
    {10, 10, kBlue},    {310, 230, kBlue}, {119, 79, kGreen}, {198, 158, kGreen},
    {118, 100, kBlue},  {199, 100, kBlue}, {150, 78, kBlue},  {150, 159, kBlue},
};

// ---- the test game and its variants ------------------------------------------------------

// The room's size line; replaced whole by the variants below.
constexpr const char* kRoomSize = R"("width": 320, "height": 240,)";

constexpr const char* kOneView = R"("width": 640, "height": 480, "views_enabled": true,
  "views": [ { "visible": true, "xview": 0, "yview": 0, "wview": 160, "hview": 120,
               "xport": 0, "yport": 0, "wport": 320, "hport": 240 } ],)";

// The ports' bounding box is 360 x 270; the invisible view's larger port must not count.
constexpr const char* kTwoViews = R"("width": 640, "height": 480, "views_enabled": true,
  "views": [ { "visible": true, "xview": 0, "yview": 0, "wview": 160, "hview": 120,
               "xport": 0, "yport": 0, "wport": 160, "hport": 120 },
             { "visible": true, "xview": 0, "yview": 0, "wview": 160, "hview": 120,
               "xport": 200, "yport": 150, "wport": 160, "hport": 120 },
             { "visible": false, "wport": 600, "hport": 400 } ],)";

constexpr const char* kNoVisibleView = R"("width": 320, "height": 240, "views_enabled": true,)";

std::string ReadText(const fs::path& file) {
  const auto bytes = ReadFile(file);
  return {bytes.begin(), bytes.end()};
}

void WriteText(const fs::path& file, const std::string& text) { WriteFile(file, {text.begin(), text.end()}); }

void ReplaceOnce(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = ReadText(file);
  const size_t at = text.find(from);
  if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) {
    ADD_FAILURE() << file << " does not hold exactly one " << from;
    return;
  }
  WriteText(file, text.replace(at, from.size(), to));
}

// The test game copied into dir, with its Scaling setting and its room size replaced.
fs::path WindowGame(const fs::path& dir, const std::string& scaling, const std::string& roomSize) {
  const fs::path game = dir / "window_room";
  fs::copy(kWindowRoom, game, fs::copy_options::recursive);
  ReplaceOnce(game / "game.json", R"("Scaling": 100)", scaling);
  ReplaceOnce(game / "rooms/rm_window.json", kRoomSize, roomSize);
  return game;
}

// ---- child processes ---------------------------------------------------------------------

// A program running beside the test, its output going to a log file. It never outlives
// its object: SIGTERM first, SIGKILL when that is not enough.
class Child {
 public:
  Child(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& log) : log_(log) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> cargs, cenv;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    if (posix_spawnp(&pid_, cargs[0], &actions, nullptr, cargs.data(), cenv.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() { Stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Running() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, &status_, WNOHANG) != pid_) return true;
    pid_ = -1;
    return false;
  }

  void Stop() {
    if (!Running()) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 100 && Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status_, 0);
    pid_ = -1;
  }

  // How it ended (when it did) and what it wrote.
  std::string Report() {
    std::ostringstream out;
    if (Running()) {
      out << "still running";
    } else if (WIFEXITED(status_)) {
      out << "exited with status " << WEXITSTATUS(status_);
    } else if (WIFSIGNALED(status_)) {
      out << "ended by signal " << WTERMSIG(status_);
    }
    out << "; its output:\n" << ReadText(log_);
    return out.str();
  }

 private:
  pid_t pid_ = -1;
  int status_ = 0;
  fs::path log_;
};

// ---- the X server and a connection to it --------------------------------------------------

// A window may go away between finding it and asking about it; Xlib's default handler
// would end the test program for that.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

class XConnection {
 public:
  XConnection(const std::string& display, std::string cookie) {
    std::string scheme = "MIT-MAGIC-COOKIE-1";
    XSetAuthorization(scheme.data(), static_cast<int>(scheme.size()), cookie.data(), static_cast<int>(cookie.size()));
    display_ = XOpenDisplay(display.c_str());
    XSetAuthorization(nullptr, 0, nullptr, 0);
    if (display_) previous_ = XSetErrorHandler(&IgnoreXError);
  }
  ~XConnection() {
    if (!display_) return;
    // Errors of requests still on their way (an event sent to a window that has gone)
    // arrive here, while they are still ignored.
    XSync(display_, False);
    XSetErrorHandler(previous_);
    XCloseDisplay(display_);
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  Display* get() const { return display_; }
  explicit operator bool() const { return display_ != nullptr; }

 private:
  Display* display_ = nullptr;
  int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

// An Xvfb with a 1024 x 768 screen on a display number of its own, open only to clients
// holding its cookie. It never resets: by default a server starts over when its last
// client leaves (the readiness probe), and refuses connections while it does. Display numbers come from the process id; one that turns out to be
// taken (another test's server, a stale socket) is passed over for the next.
class XServer {
 public:
  static constexpr int kWidth = 1024, kHeight = 768;

  explicit XServer(const fs::path& dir) : auth_(dir / "Xauthority"), log_(dir / "xvfb.log") {
    std::random_device random;
    for (int i = 0; i < 16; ++i) cookie_ += static_cast<char>(random() & 0xFF);
    for (int attempt = 0; attempt < 8 && !ready_; ++attempt) {
      number_ = 300 + static_cast<int>((getpid() + attempt * 53) % 600);
      const std::string n = std::to_string(number_);
      if (fs::exists("/tmp/.X11-unix/X" + n) || fs::exists("/tmp/.X" + n + "-lock")) continue;
      WriteAuthority();
      server_.emplace(std::vector<std::string>{"Xvfb", ":" + n, "-screen", "0",
                                               std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24",
                                               "-nolisten", "tcp", "-noreset", "-auth", auth_.string()},
                      EnvironmentWith({}), log_);
      const auto deadline = Clock::now() + std::chrono::seconds(30);
      while (!ready_ && server_->Running() && Clock::now() < deadline) {
        ready_ = fs::exists("/tmp/.X11-unix/X" + n) && XConnection(Name(), cookie_);
        if (!ready_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      // A server that lost the display number to another one has ended by now.
      ready_ = ready_ && server_->Running();
      if (!ready_) {
        failures_ += ":" + n + ": " + server_->Report() + "\n";
        server_.reset();
      }
    }
  }

  bool Ready() const { return ready_; }
  std::string Name() const { return ":" + std::to_string(number_); }
  const fs::path& AuthorityFile() const { return auth_; }
  const std::string& Cookie() const { return cookie_; }
  const std::string& Failures() const { return failures_; }

 private:
  // One entry that any client of this display number may use (family "wild").
  void WriteAuthority() const {
    std::string entry = "\xFF\xFF";
    for (const std::string& field : {std::string(), std::to_string(number_), std::string("MIT-MAGIC-COOKIE-1"), cookie_}) {
      entry += static_cast<char>(field.size() >> 8);
      entry += static_cast<char>(field.size() & 0xFF);
      entry += field;
    }
    WriteText(auth_, entry);
  }

  fs::path auth_, log_;
  std::string cookie_, failures_;
  int number_ = 0;
  bool ready_ = false;
  std::optional<Child> server_;
};

// The runner playing a game on the server, with the environment a player's desktop gives it.
Child StartRunner(const XServer& server, const fs::path& game, const fs::path& dir) {
  return Child({HearthExecutable(), game.string()},
               EnvironmentWith({"DISPLAY=" + server.Name(), "XAUTHORITY=" + server.AuthorityFile().string(),
                                "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY=",
                                "TMPDIR=" + dir.string(),
                                // The X libraries keep a few allocations for the life of the process.
                                std::string("LSAN_OPTIONS=suppressions=") + HEARTH_SOURCE_DIR + "/tests/lsan.supp"}),
               dir / "hearth.log");
}

// ---- looking at a window -----------------------------------------------------------------

struct Shown {
  bool found = false, viewable = false;
  int x = 0, y = 0, width = 0, height = 0;  // x, y on the screen
  std::optional<Picture> pixels;             // only while viewable
};

std::string Describe(const Shown& s, const std::string& caption) {
  std::ostringstream out;
  if (!s.found) return "no window is named \"" + caption + "\"";
  out << "the window is " << (s.viewable ? "viewable" : "not viewable") << ", " << s.width << "x" << s.height
      << " at " << s.x << "," << s.y;
  return out.str();
}

Window FindNamed(Display* dpy, Window w, const std::string& name) {
  XTextProperty prop{};
  if (XGetWMName(dpy, w, &prop) && prop.value) {
    const bool match = std::string(reinterpret_cast<const char*>(prop.value), prop.nitems) == name;
    XFree(prop.value);
    if (match) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(dpy, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindNamed(dpy, children[i], name);
  if (children) XFree(children);
  return found;
}

uint32_t Channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
  const unsigned long top = mask >> std::countr_zero(mask);
  return static_cast<uint32_t>(value * 255 / top);
}

Picture ToPicture(XImage* image) {
  Picture pic{image->width, image->height, std::vector<uint32_t>(static_cast<size_t>(image->width) * image->height)};
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      pic.rgb[static_cast<size_t>(y) * pic.width + x] =
          Channel(p, image->red_mask) << 16 | Channel(p, image->green_mask) << 8 | Channel(p, image->blue_mask);
    }
  }
  return pic;
}

Shown Look(Display* dpy, const std::string& caption) {
  Shown s;
  XSync(dpy, False);
  const Window root = DefaultRootWindow(dpy);
  const Window w = FindNamed(dpy, root, caption);
  XWindowAttributes a{};
  if (!w || !XGetWindowAttributes(dpy, w, &a)) return s;
  s.found = true;
  s.viewable = a.map_state == IsViewable;
  s.width = a.width;
  s.height = a.height;
  Window child = 0;
  XTranslateCoordinates(dpy, w, root, 0, 0, &s.x, &s.y, &child);
  if (!s.viewable) return s;
  if (XImage* image = XGetImage(dpy, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                                AllPlanes, ZPixmap)) {
    s.pixels = ToPicture(image);
    XDestroyImage(image);
  }
  return s;
}

// Looks at the window again and again (the game keeps drawing frames) until `wrong`
// finds nothing wrong with it, the runner ends or patience runs out. Returns what was
// wrong at the last look, empty on success.
std::string WaitForWindow(Display* dpy, Child& runner, const std::string& caption,
                          const std::function<std::string(const Shown&)>& wrong) {
  const auto deadline = Clock::now() + kPatience;
  std::string problem;
  for (;;) {
    const Shown s = Look(dpy, caption);
    problem = wrong(s);
    if (problem.empty()) return problem;
    problem = Describe(s, caption) + "\n" + problem;
    if (!runner.Running()) return problem + "\nthe runner " + runner.Report();
    if (Clock::now() > deadline) return problem + "\nafter waiting, the runner is " + runner.Report();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

// ---- headless: the region as the runner's screenshot ---------------------------------------

struct ShotCase {
  const char* name;
  const char* roomSize;
  int width, height;
  std::vector<Probe> pixels;
};

void PrintTo(const ShotCase& c, std::ostream* out) { *out << c.name; }

class PlayerViewHeadless : public ::testing::TestWithParam<ShotCase> {};

TEST_P(PlayerViewHeadless, ScreenshotIsTheRegionFittedToTheRoom) {
  const ShotCase& c = GetParam();
  TempDir dir;
  const fs::path game = WindowGame(dir.path(), R"("Scaling": 100)", c.roomSize);
  const fs::path shot = dir / "shot.png";
  const auto run = RunProgramCapture(HearthExecutable(), {"--headless", "--frames", "3", "--screenshot",
                                                          "2:" + shot.string(), game.string()},
                                     {"TMPDIR=" + dir.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto pic = LoadPng(shot);
  ASSERT_TRUE(pic) << "no screenshot was written\n" << run.err;
  EXPECT_EQ(pic->width, c.width);
  EXPECT_EQ(pic->height, c.height);
  EXPECT_EQ(WrongPixels(*pic, c.pixels), "");
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, PlayerViewHeadless,
    ::testing::Values(
        ShotCase{"RoomSize", kRoomSize, 320, 240, kRoomPixels},
        ShotCase{"OneView", kOneView, 320, 240, kOneViewPixels},
        // The block in each port at 1:1; between the ports the window colour.
        ShotCase{"PortsBoundingBox", kTwoViews, 360, 270,
                 {{80, 60, kGreen}, {280, 210, kGreen}, {10, 110, kBlue}, {350, 260, kBlue},
                  {180, 10, kOrange}, {100, 200, kOrange}}},
        // With views on and none visible the region keeps a size it can draw at.
        ShotCase{"NoVisibleView", kNoVisibleView, 8, 8, {{4, 4, kOrange}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- on an X server: the window a player sees ------------------------------------------------

struct WindowCase {
  const char* name;
  const char* scaling;  // replaces "Scaling": 100 in game.json
  const char* roomSize;
  int x, y;  // where the window must be, or -1 for anywhere
  int width, height;
  std::vector<Probe> pixels;  // in window coordinates
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class PlayerViewWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PlayerViewWindow, ShowsTheGameAtItsScale) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const WindowCase& c = GetParam();
  TempDir dir;
  const fs::path game = WindowGame(dir.path(), c.scaling, c.roomSize);
  XServer server(dir.path());
  ASSERT_TRUE(server.Ready()) << "no X server came up:\n" << server.Failures();
  Child runner = StartRunner(server, game, dir.path());
  XConnection x(server.Name(), server.Cookie());
  ASSERT_TRUE(x) << "cannot connect to " << server.Name();
  const std::string problem = WaitForWindow(x.get(), runner, kCaption, [&](const Shown& s) -> std::string {
    if (!s.viewable || !s.pixels) return "not shown yet";
    std::ostringstream out;
    if (s.width != c.width || s.height != c.height) out << "  expected " << c.width << "x" << c.height << "\n";
    if (c.x >= 0 && (s.x != c.x || s.y != c.y)) out << "  expected at " << c.x << "," << c.y << "\n";
    return out.str() + WrongPixels(*s.pixels, c.pixels);
  });
  EXPECT_EQ(problem, "");
}

// The region sits centred in the full-screen window, the rest shows the window colour.
constexpr int kCentredX = (XServer::kWidth - 320) / 2, kCentredY = (XServer::kHeight - 240) / 2;

INSTANTIATE_TEST_SUITE_P(
    Settings, PlayerViewWindow,
    ::testing::Values(
        WindowCase{"Scaling100", R"("Scaling": 100)", kRoomSize, -1, -1, 320, 240, kRoomPixels},
        WindowCase{"Scaling200", R"("Scaling": 200)", kRoomSize, -1, -1, 640, 480, Scaled(kRoomPixels, 2)},
        WindowCase{"OneView", R"("Scaling": 100)", kOneView, -1, -1, 320, 240, kOneViewPixels},
        WindowCase{"FullScreen", R"("Scaling": 100, "FullScreen": true)", kRoomSize, 0, 0, XServer::kWidth,
                   XServer::kHeight,
                   Moved(kRoomPixels, kCentredX, kCentredY) +
                       std::vector<Probe>{{5, 5, kOrange},
                                          {XServer::kWidth - 5, XServer::kHeight - 5, kOrange},
                                          {kCentredX - 1, kCentredY + 100, kOrange},
                                          {kCentredX + 320, kCentredY + 100, kOrange},
                                          {kCentredX + 100, kCentredY - 1, kOrange},
                                          {kCentredX + 100, kCentredY + 240, kOrange}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The demo as scripts/demo.sh plays it when a display exists: a window the size of the
// demo's view port, showing the picture the headless runs show (its checkered background
// and text box; the balls move, so only the colours are compared).
TEST(PlayerViewDemo, WindowShowsTheDemo) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  const auto reference = LoadPng(fs::path(HEARTH_SOURCE_DIR) / "tests/graphics/reference/demo_step1.png");
  ASSERT_TRUE(reference);
  const std::set<uint32_t> colors = MainColors(*reference);
  ASSERT_GE(colors.size(), 3u);
  TempDir dir;
  XServer server(dir.path());
  ASSERT_TRUE(server.Ready()) << "no X server came up:\n" << server.Failures();
  Child runner = StartRunner(server, fs::path(HEARTH_SOURCE_DIR) / "examples/demo", dir.path());
  XConnection x(server.Name(), server.Cookie());
  ASSERT_TRUE(x) << "cannot connect to " << server.Name();
  const std::string problem = WaitForWindow(x.get(), runner, "Hearth demo", [&](const Shown& s) -> std::string {
    if (!s.viewable || !s.pixels) return "not shown yet";
    std::ostringstream out;
    if (s.width != 640 || s.height != 480) out << "  expected 640x480\n";
    const std::set<uint32_t> shown(s.pixels->rgb.begin(), s.pixels->rgb.end());
    for (uint32_t c : colors) {
      if (!shown.count(c)) out << "  " << Hex(c) << " does not show; the top-left pixel is " << Hex(s.pixels->rgb[0]) << "\n";
    }
    return out.str();
  });
  EXPECT_EQ(problem, "");
}

// Debug mode: the debug window opens beside the game window, both drawn, and closing it
// ends the game and the program.
TEST(PlayerViewDebug, DebugWindowBesideTheGame) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TempDir dir;
  const fs::path game = WindowGame(dir.path(), R"("Scaling": 100)", kRoomSize);
  XServer server(dir.path());
  ASSERT_TRUE(server.Ready()) << "no X server came up:\n" << server.Failures();
  Child runner({HearthExecutable(), "--debug", game.string()},
               EnvironmentWith({"DISPLAY=" + server.Name(), "XAUTHORITY=" + server.AuthorityFile().string(),
                                "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY=",
                                "TMPDIR=" + dir.path().string(),
                                std::string("LSAN_OPTIONS=suppressions=") + HEARTH_SOURCE_DIR + "/tests/lsan.supp"}),
               dir.path() / "hearth.log");
  XConnection x(server.Name(), server.Cookie());
  ASSERT_TRUE(x) << "cannot connect to " << server.Name();
  // The debug window's picture: its size and more than a blank background (text,
  // buttons, the grid's lines).
  const std::string problem = WaitForWindow(x.get(), runner, "Debug Information", [&](const Shown& s) -> std::string {
    if (!s.viewable || !s.pixels) return "not shown yet";
    std::ostringstream out;
    if (s.width != 260 || s.height != 400) out << "  expected 260x400\n";
    std::map<uint32_t, size_t> colors;
    for (uint32_t c : s.pixels->rgb) ++colors[c];
    size_t most = 0;
    for (const auto& [c, n] : colors) most = std::max(most, n);
    if (colors.size() < 4 || most * 100 > s.pixels->rgb.size() * 98) out << "  the window looks blank\n";
    return out.str();
  });
  EXPECT_EQ(problem, "");
  // The game window still shows the game beside it.
  EXPECT_EQ(WaitForWindow(x.get(), runner, kCaption, [&](const Shown& s) -> std::string {
              if (!s.viewable || !s.pixels) return "not shown yet";
              return WrongPixels(*s.pixels, kRoomPixels);
            }),
            "");
  // Closing the debug window ends the game, and with it the program.
  Display* dpy = x.get();
  const Window debug = FindNamed(dpy, DefaultRootWindow(dpy), "Debug Information");
  ASSERT_NE(debug, 0u);
  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = debug;
  close.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
  close.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy, debug, False, NoEventMask, &close);
  XFlush(dpy);
  const auto deadline = Clock::now() + kPatience;
  while (runner.Running() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(runner.Running()) << "the runner did not end when the debug window was closed";
  EXPECT_NE(runner.Report().find("exited with status 0"), std::string::npos) << runner.Report();
}

// The window test game whose block runs `ask` two steps in, once its first frame is up.
fs::path AskingGame(const fs::path& dir, const std::string& ask) {
  const fs::path game = WindowGame(dir, R"("Scaling": 100)", kRoomSize);
  WriteText(game / "objects/obj_block.json",
            R"({ "sprite": "spr_block", "events": [ { "type": "alarm", "number": 0, "code": "ask.hsc" },
                 { "type": "create", "code": "create.hsc" } ] })");
  fs::create_directories(game / "objects/obj_block");
  WriteText(game / "objects/obj_block/create.hsc", "alarm[0] = 2;\n");
  WriteText(game / "objects/obj_block/ask.hsc", ask);
  return game;
}

// The key pressed and released over the window, as the X server would deliver it, once a
// second until the runner ends (or patience runs out).
void PressUntilEnded(Display* dpy, Window window, KeySym keysym, Child& runner) {
  const auto deadline = Clock::now() + kPatience;
  while (runner.Running() && Clock::now() < deadline) {
    for (const int type : {KeyPress, KeyRelease}) {
      XEvent key{};
      key.xkey.type = type;
      key.xkey.display = dpy;
      key.xkey.window = window;
      key.xkey.root = DefaultRootWindow(dpy);
      key.xkey.subwindow = None;
      key.xkey.time = CurrentTime;
      key.xkey.same_screen = True;
      key.xkey.keycode = XKeysymToKeycode(dpy, keysym);
      XSendEvent(dpy, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &key);
    }
    XFlush(dpy);
    for (int i = 0; i < 10 && runner.Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// A game's message box is a window of its own on the player's desktop: the player reads
// it and answers with a button's shortcut key, and the game goes on with that answer.
TEST(PlayerViewDialogs, GameMessageBoxAnsweredWithAButtonsKey) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TempDir dir;
  // The block asks, says what it got and ends the game.
  const fs::path game = AskingGame(dir.path(),
                                   "message_caption(true, 'Question');\n"
                                   "answer = show_message_ext('Which one? Press B.', '&Alpha', '&Beta', '&Gamma');\n"
                                   "show_debug_message('answer ' + string(answer));\n"
                                   "game_end();\n");
  XServer server(dir.path());
  ASSERT_TRUE(server.Ready()) << "no X server came up:\n" << server.Failures();
  Child runner = StartRunner(server, game, dir.path());
  XConnection x(server.Name(), server.Cookie());
  ASSERT_TRUE(x) << "cannot connect to " << server.Name();
  // The box shows its text and buttons: more than a blank panel.
  EXPECT_EQ(WaitForWindow(x.get(), runner, "Question", [&](const Shown& s) -> std::string {
              if (!s.viewable || !s.pixels) return "not shown yet";
              std::set<uint32_t> colors(s.pixels->rgb.begin(), s.pixels->rgb.end());
              return colors.size() < 4 ? "the box looks blank" : "";
            }),
            "");
  Display* dpy = x.get();
  const Window box = FindNamed(dpy, DefaultRootWindow(dpy), "Question");
  ASSERT_NE(box, 0u);
  PressUntilEnded(dpy, box, XK_b, runner);
  EXPECT_FALSE(runner.Running()) << "the message box was not answered";
  const std::string report = runner.Report();
  EXPECT_NE(report.find("exited with status 0"), std::string::npos) << report;
  EXPECT_NE(report.find("answer 2"), std::string::npos) << report;
}

// The game information that does not stop the game, and a splash screen that does not
// interrupt it, stand in windows of their own while the game plays on and ends by itself.
TEST(PlayerViewDialogs, InformationAndSplashBesideARunningGame) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TempDir dir;
  const fs::path game = WindowGame(dir.path(), R"("Scaling": 100)", kRoomSize);
  WriteText(game / "info.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Keys: \\b arrows\\b0  to move.\\par}");
  ReplaceOnce(game / "game.json", R"("rooms": ["rm_window"],)",
              R"("rooms": ["rm_window"],
  "information": { "caption": "Notes beside", "stop_game": false, "left": 0, "top": 0, "width": 300, "height": 200,
                   "text": "info.rtf" },)");
  const fs::path page = dir / "splash.txt";
  WriteText(page, "A splash page beside the game.");
  WriteText(game / "objects/obj_block.json",
            R"({ "sprite": "spr_block", "events": [ { "type": "create", "code": "create.hsc" },
                 { "type": "step", "number": 0, "code": "step.hsc" } ] })");
  fs::create_directories(game / "objects/obj_block");
  WriteText(game / "objects/obj_block/create.hsc",
            "steps = 0;\n"
            "show_info();\n"
            "splash_set_main(false);\n"
            "splash_set_interrupt(false);\n"
            "splash_set_caption('Splash beside');\n"
            "splash_set_size(320, 200);\n"
            "splash_show_text('" + page.string() + "', 0);\n"
            "show_debug_message('both shown');\n");
  // Long enough for the test to look at both windows while the game goes on.
  WriteText(game / "objects/obj_block/step.hsc",
            "steps += 1;\n"
            "if (steps == 150) { show_debug_message('steps ' + string(steps)); game_end(); }\n");
  XServer server(dir.path());
  ASSERT_TRUE(server.Ready()) << "no X server came up:\n" << server.Failures();
  Child runner = StartRunner(server, game, dir.path());
  XConnection x(server.Name(), server.Cookie());
  ASSERT_TRUE(x) << "cannot connect to " << server.Name();
  for (const char* caption : {"Notes beside", "Splash beside"}) {
    EXPECT_EQ(WaitForWindow(x.get(), runner, caption, [&](const Shown& s) -> std::string {
                if (!s.viewable || !s.pixels) return "not shown yet";
                std::set<uint32_t> colors(s.pixels->rgb.begin(), s.pixels->rgb.end());
                return colors.size() < 2 ? "the window looks blank" : "";
              }),
              "")
        << caption;
  }
  // Nobody closes them: the game reaches its own end.
  const auto deadline = Clock::now() + kPatience;
  while (runner.Running() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::string report = runner.Report();
  EXPECT_NE(report.find("exited with status 0"), std::string::npos) << report;
  EXPECT_NE(report.find("both shown"), std::string::npos) << report;
  EXPECT_NE(report.find("steps 150"), std::string::npos) << report;
}

// A message background that is transparent cuts the box to its picture: where the
// picture has the colour of its bottom-left pixel (the blue half), the desktop shows
// through; the red half stays.
TEST(PlayerViewDialogs, TransparentMessageBackgroundCutsTheBox) {
  if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
  TempDir dir;
  // Away from the game window, over the bare desktop.
  const fs::path game = AskingGame(dir.path(),
                                   "message_background(bg_halves);\n"
                                   "message_caption(true, 'Shaped');\n"
                                   "message_position(20, 20);\n"
                                   "message_size(300, 160);\n"
                                   "answer = show_message_ext('Press B.', '&Alpha', '&Beta', '&Gamma');\n"
                                   "show_debug_message('answer ' + string(answer));\n"
                                   "game_end();\n");
  WriteText(game / "backgrounds/bg_halves.json", R"({ "transparent": true })");
  XServer server(dir.path());
  ASSERT_TRUE(server.Ready()) << "no X server came up:\n" << server.Failures();
  Child runner = StartRunner(server, game, dir.path());
  XConnection x(server.Name(), server.Cookie());
  ASSERT_TRUE(x) << "cannot connect to " << server.Name();
  Display* dpy = x.get();
  // What the screen shows where the box stands (its own picture would not tell the cut).
  const auto screen = [&](const Shown& s, int bx, int by) -> uint32_t {
    XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), s.x + bx, s.y + by, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    const uint32_t rgb = ToPicture(image).At(0, 0);
    XDestroyImage(image);
    return rgb;
  };
  EXPECT_EQ(WaitForWindow(dpy, runner, "Shaped", [&](const Shown& s) -> std::string {
              if (!s.viewable || s.width != 300 || s.height != 160) return "not shown at its size yet";
              std::ostringstream out;
              for (const auto& [bx, by] : {std::pair{285, 60}, std::pair{285, 100}, std::pair{200, 40}}) {
                if (screen(s, bx, by) != kRed) out << "  the red half at " << bx << "," << by << " is not red\n";
              }
              for (const auto& [bx, by] : {std::pair{10, 60}, std::pair{140, 80}, std::pair{60, 150}}) {
                if (screen(s, bx, by) == kBlue) out << "  the blue half at " << bx << "," << by << " is not cut out\n";
              }
              return out.str();
            }),
            "");
  const Window box = FindNamed(dpy, DefaultRootWindow(dpy), "Shaped");
  ASSERT_NE(box, 0u);
  PressUntilEnded(dpy, box, XK_b, runner);
  const std::string report = runner.Report();
  EXPECT_NE(report.find("answer 2"), std::string::npos) << report;
}

}  // namespace
}  // namespace hearth::test
