/*
 * Turns dialog texts and captions into what is shown, and answers message boxes, text prompts and
 * pop-up menus in a window or from a headless answer. Each of the three dialog functions uses the
 * windowed helper when DialogsHaveWindows() holds and records its result with RecordDialogAnswer.
 * Otherwise it maps the headless answer onto a result by number or by caption. It always ends with
 * ClearInput.
 */
#include "dialogs/message_box.h"

#include <cctype>
#include <charconv>

#include "dialogs/dialog_output.h"
#include "dialogs/dialog_window.h"
#include "world/input.h"
#include "world/input_script.h"

namespace hearth {

namespace {

bool SameCaption(std::string_view answer, std::string_view caption) {
  const std::string label = ButtonLabel(caption);
  // Ignores case; an empty label never matches, so a hidden button or empty menu entry cannot be
  // chosen by caption.
  if (answer.size() != label.size() || label.empty()) return false;
  for (size_t i = 0; i < label.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(answer[i])) != std::tolower(static_cast<unsigned char>(label[i])))
      return false;
  }
  return true;
}

}  // namespace

std::string ExpandLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // For example a#b\#c becomes a, a line break, then b#c.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      out += '#';
      ++i;
    } else if (text[i] == '#') {
      out += '\n';
    } else {
      out += text[i];
    }
  }
  return out;
}

char ButtonShortcut(std::string_view caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    // "&&" is skipped as a pair, so "Save && &Quit" gives 'Q'; an "&" at the very end gives 0.
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
  }
  return 0;
}

std::string ButtonLabel(std::string_view caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // The next character is kept as is, so "&&" leaves one "&"; an "&" at the end stays.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

bool ParseDialogInteger(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  text.remove_prefix(i);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also takes a leading minus; trailing characters or a value outside 32 bits make it
  // fail.
  return ec == std::errc() && end == text.data() + text.size();
}

int ShowMessageBox(std::string_view kind, std::string_view text, const std::string (&captions)[3], int fallback) {
  const std::string shown = ExpandLineBreaks(text);
  int result = fallback;
  if (DialogsHaveWindows()) {
    result = WindowedMessageBox(shown, captions, nullptr);
    RecordDialogAnswer(std::to_string(result));
  } else if (const auto answer = HeadlessDialog(kind, text)) {
    int32_t number = 0;
    // Numbers 0 to 3 are taken directly, 0 meaning Esc; otherwise the last button whose caption
    // matches wins, and with no match the fallback stays.
    if (ParseDialogInteger(*answer, number) && number >= 0 && number <= 3) {
      result = number;
    } else {
      for (int b = 0; b < 3; ++b)
        if (SameCaption(*answer, captions[b])) result = b + 1;
    }
  }
  ClearInput();
  return result;
}

std::string AskText(std::string_view kind, std::string_view text, std::string_view initial) {
  const std::string shown = ExpandLineBreaks(text);
  std::string result(initial);
  if (DialogsHaveWindows()) {
    const std::string captions[3] = {"", "OK", ""};
    WindowedMessageBox(shown, captions, &result);
    RecordDialogAnswer(result);
  } else if (auto answer = HeadlessDialog(kind, text)) {
    // With no headless answer the initial text is returned.
    result = std::move(*answer);
  }
  ClearInput();
  return result;
}

std::vector<std::string> MenuEntries(std::string_view items) {
  std::vector<std::string> entries;
  if (items.empty()) return entries;
  size_t start = 0;
  for (;;) {
    const size_t bar = items.find('|', start);
    // A trailing "|" adds an empty last entry: "a|" gives "a" and "".
    entries.emplace_back(items.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return entries;
}

int ShowPopupMenu(std::string_view items, int32_t x, int32_t y) {
  const std::vector<std::string> entries = MenuEntries(items);
  int result = -1;
  if (DialogsHaveWindows()) {
    result = WindowedMenu(entries, x, y);
    RecordDialogAnswer(std::to_string(result));
  } else if (const auto answer = HeadlessDialog("show_menu", items)) {
    int32_t number = 0;
    int count = 0;
    // Numbers count only non-separator entries: for "a|-|b" the count is 2 and answer 1 means b;
    // an out-of-range number leaves -1.
    for (const std::string& e : entries) count += e != "-";
    if (ParseDialogInteger(*answer, number)) {
      if (number >= 0 && number < count) result = number;
    } else {
      int n = 0;
      for (const std::string& e : entries) {
        if (e == "-") continue;
        if (SameCaption(*answer, e)) {
          result = n;
          break;
        }
        ++n;
      }
    }
  }
  ClearInput();
  return result;
}

}  // namespace hearth
