#include "action_table.h"

namespace hearth::pack {

namespace {

// Short names for the three flag columns of the table rows: Q, R and A are all true and differ
// only in the column they mark, and _ is false. As a worked id, action_draw_sprite is place 1 of
// group 10: 1000 + 100 × 10 + 1 = 2001.
constexpr bool Q = true, R = true, A = true, _ = false;

// In groups, each in the order of its ids (1000 + 100 × group + place).
const ActionTemplate kRows[] = {
    // 1 motion of self
    {"action_set_sprite", 1101, _, _, A, "ee"},
    {"action_move", 1102, _, R, A, "te"},
    {"action_set_motion", 1103, _, R, A, "ee"},
    {"action_set_hspeed", 1104, _, R, A, "e"},
    {"action_set_vspeed", 1105, _, R, A, "e"},
    {"action_set_gravity", 1106, _, R, A, "ee"},
    {"action_set_friction", 1107, _, R, A, "e"},
    {"action_move_point", 1108, _, R, A, "eee"},
    {"action_move_to", 1109, _, R, A, "ee"},
    {"action_move_start", 1110, _, _, A, ""},
    {"action_move_random", 1111, _, _, A, "ee"},
    {"action_snap", 1112, _, _, A, "ee"},
    {"action_wrap", 1113, _, _, A, "e"},
    {"action_reverse_xdir", 1114, _, _, A, ""},
    {"action_reverse_ydir", 1115, _, _, A, ""},
    {"action_move_contact", 1116, _, _, A, "eee"},
    {"action_bounce", 1117, _, _, A, "ee"},
    {"action_path", 1118, _, _, A, "eeee"},
    {"action_path_end", 1119, _, _, A, ""},
    {"action_path_position", 1120, _, R, A, "e"},
    {"action_path_speed", 1121, _, R, A, "e"},
    {"action_linear_step", 1122, _, R, A, "eeee"},
    {"action_potential_step", 1123, _, R, A, "eeee"},
    // 2 instances
    {"action_create_object", 1201, _, R, A, "eee"},
    {"action_create_object_motion", 1202, _, R, A, "eeeee"},
    {"action_create_object_random", 1203, _, R, A, "eeeeee"},
    {"action_change_object", 1204, _, _, A, "ee"},
    {"action_kill_object", 1205, _, _, A, ""},
    {"action_kill_position", 1206, _, R, A, "ee"},
    // 3 sprite settings of self
    {"action_sprite_set", 1301, _, _, A, "eee"},
    {"action_sprite_transform", 1302, _, _, A, "eeee"},
    {"action_sprite_color", 1303, _, _, A, "ee"},
    // 4 sounds, rooms and time
    {"action_sound", 1401, _, _, _, "ee"},
    {"action_end_sound", 1402, _, _, _, "ee"},
    {"action_if_sound", 1403, Q, _, _, "e"},
    {"action_another_room", 1404, _, _, _, "ee"},
    {"action_current_room", 1405, _, _, _, "e"},
    {"action_previous_room", 1406, _, _, _, "e"},
    {"action_next_room", 1407, _, _, _, "e"},
    {"action_if_previous_room", 1408, Q, _, _, ""},
    {"action_if_next_room", 1409, Q, _, _, ""},
    {"action_set_alarm", 1410, _, R, A, "ee"},
    {"action_sleep", 1411, _, _, _, "ee"},
    {"action_set_timeline", 1412, _, _, A, "ee"},
    {"action_set_timeline_position", 1413, _, R, A, "e"},
    // 5 game and messages
    {"action_message", 1501, _, _, _, "s"},
    {"action_show_info", 1502, _, _, _, ""},
    {"action_show_video", 1503, _, _, _, "see"},
    {"action_end_game", 1504, _, _, _, ""},
    {"action_restart_game", 1505, _, _, _, ""},
    {"action_save_game", 1506, _, _, _, "s"},
    {"action_load_game", 1507, _, _, _, "s"},
    {"action_replace_sprite", 1508, _, _, _, "ese"},
    {"action_replace_sound", 1509, _, _, _, "es"},
    {"action_replace_background", 1510, _, _, _, "es"},
    {"action_set_cursor", 1511, _, _, _, "ee"},
    {"action_webpage", 1512, _, _, _, "s"},
    {"action_fullscreen", 1513, _, _, _, "e"},
    {"action_snapshot", 1514, _, _, _, "s"},
    // 6 questions and scripts
    {"action_if_empty", 1601, Q, R, A, "eee"},
    {"action_if_collision", 1602, Q, R, A, "eee"},
    {"action_if", 1603, Q, _, A, "e"},
    {"action_if_number", 1604, Q, _, _, "eee"},
    {"action_if_object", 1605, Q, R, A, "eee"},
    {"action_if_question", 1606, Q, _, _, "s"},
    {"action_if_dice", 1607, Q, _, _, "e"},
    {"action_if_mouse", 1608, Q, _, _, "e"},
    {"action_if_aligned", 1609, Q, _, A, "ee"},
    {"action_execute_script", 1610, _, _, A, "eeeeee"},
    {"action_inherited", 1611, _, _, _, ""},
    {"action_if_variable", 1612, Q, _, A, "eee"},
    {"action_draw_variable", 1613, _, R, A, "eee"},
    // 7 score, lives and health
    {"action_set_score", 1701, _, R, _, "e"},
    {"action_if_score", 1702, Q, _, _, "ee"},
    {"action_draw_score", 1703, _, R, A, "ees"},
    {"action_highscore_show", 1704, _, _, _, "eeeef"},
    {"action_highscore_clear", 1705, _, _, _, ""},
    {"action_set_life", 1706, _, R, _, "e"},
    {"action_if_life", 1707, Q, _, _, "ee"},
    {"action_draw_life", 1708, _, R, A, "ees"},
    {"action_draw_life_images", 1709, _, R, A, "eee"},
    {"action_set_health", 1710, _, R, _, "e"},
    {"action_if_health", 1711, Q, _, _, "ee"},
    {"action_draw_health", 1712, _, R, A, "eeeeee"},
    {"action_set_caption", 1713, _, _, _, "eseses"},
    // 8 particles
    {"action_partsyst_create", 1801, _, _, _, "e"},
    {"action_partsyst_destroy", 1802, _, _, _, ""},
    {"action_partsyst_clear", 1803, _, _, _, ""},
    {"action_parttype_create_old", 1804, _, _, _, "eeeeee"},
    {"action_parttype_create", 1805, _, _, _, "eeeeee"},
    {"action_parttype_color", 1806, _, _, _, "eeeeee"},
    {"action_parttype_life", 1807, _, _, _, "eee"},
    {"action_parttype_speed", 1808, _, _, _, "eeeeee"},
    {"action_parttype_gravity", 1809, _, _, _, "eee"},
    {"action_parttype_secondary", 1810, _, _, _, "eeeee"},
    {"action_partemit_create", 1811, _, _, _, "eeeeee"},
    {"action_partemit_destroy", 1812, _, _, _, "e"},
    {"action_partemit_burst", 1813, _, _, _, "eee"},
    {"action_partemit_stream", 1814, _, _, _, "eee"},
    {"action_effect", 1815, _, R, A, "eeeeee"},
    // 9 CD audio
    {"action_cd_play", 1901, _, _, _, "ee"},
    {"action_cd_stop", 1902, _, _, _, ""},
    {"action_cd_pause", 1903, _, _, _, ""},
    {"action_cd_resume", 1904, _, _, _, ""},
    {"action_cd_present", 1905, Q, _, _, ""},
    {"action_cd_playing", 1906, Q, _, _, ""},
    // 10 drawing
    {"action_draw_sprite", 2001, _, R, A, "eeee"},
    {"action_draw_background", 2002, _, R, A, "eeee"},
    {"action_draw_text", 2003, _, R, A, "see"},
    {"action_draw_text_transformed", 2004, _, R, A, "seeeee"},
    {"action_draw_rectangle", 2005, _, R, A, "eeeee"},
    {"action_draw_gradient_hor", 2006, _, R, A, "eeeeee"},
    {"action_draw_gradient_vert", 2007, _, R, A, "eeeeee"},
    {"action_draw_ellipse", 2008, _, R, A, "eeeee"},
    {"action_draw_ellipse_gradient", 2009, _, R, A, "eeeeee"},
    {"action_draw_line", 2010, _, R, A, "eeee"},
    {"action_draw_arrow", 2011, _, R, A, "eeeee"},
    {"action_color", 2012, _, _, _, "e"},
    {"action_font", 2013, _, _, _, "ee"},
    // 11 kept for older games
    {"action_path_old", 2101, _, _, A, "eee"},
    {"action_draw_font", 2102, _, _, _, "e"},
    {"action_draw_font_old", 2103, _, _, _, "teeeee"},
    {"action_fill_color", 2104, _, _, _, "e"},
    {"action_line_color", 2105, _, _, _, "e"},
    {"action_highscore", 2106, _, _, _, ""},
};

}  // namespace

// Built from kRows once, on the first call, in row order; the function-local static's
// initialisation is thread-safe in C++11, and the returned reference stays valid for the rest of
// the program.
const std::vector<ActionTemplate>& ActionTable() {
  static const std::vector<ActionTemplate> table(std::begin(kRows), std::end(kRows));
  return table;
}

// A linear scan returning the first row whose name matches exactly, or nullptr for an unknown
// name; the pointer refers into the static table and so stays valid.
const ActionTemplate* FindActionTemplate(std::string_view function) {
  for (const ActionTemplate& row : ActionTable()) {
    if (row.function == function) return &row;
  }
  return nullptr;
}

// Maps one letter of a row's kinds string to an argument kind: t text, s text or expression, f
// font, and any other letter, such as e in the rows, an expression. So "ees" gives expression,
// expression, text or expression.
int32_t ArgumentKindOf(char letter) {
  switch (letter) {
    case 't': return kArgText;
    case 's': return kArgTextOrExpression;
    case 'f': return kArgFont;
    default: return kArgExpression;
  }
}

// Turns a table row plus the caller's argument texts and flags into a complete function action.
// Each letter of the row's kinds string becomes one argument: its kind comes from ArgumentKindOf
// and its text from arguments at the same place. The counts are the length of that string.
CAction CompleteAction(const ActionTemplate& row, const std::vector<std::string>& arguments, bool relative,
                       int32_t appliesTo, bool negate) {
  CAction a;
  // Every action built here carries library id 1 and the row's own action id.
  a.libraryId = 1;
  a.actionId = row.actionId;
  a.kind = ActionNormal;
  a.execType = ExecFunction;
  a.functionName = std::string(row.function);
  a.isQuestion = row.question;
  a.mayBeRelative = row.mayBeRelative;
  a.canApplyTo = row.appliesAllowed;
  a.argumentCount = a.argumentKindCount = a.argumentTextCount = static_cast<int32_t>(row.kinds.size());
  // The loop stops at kMaxActionArguments so writes stay inside the argument arrays. Texts missing
  // from arguments stay empty, and extra ones are dropped: action_move_point ("eee") given {"x",
  // "y"} keeps its third text empty.
  for (size_t i = 0; i < row.kinds.size() && i < kMaxActionArguments; ++i) {
    a.argumentKinds[i] = ArgumentKindOf(row.kinds[i]);
    if (i < arguments.size()) a.argumentTexts[i] = arguments[i];
  }
  // relative, appliesTo and negate are set to the values passed in; the row's flags are not
  // consulted for them.
  a.relative = relative;
  a.appliesTo = appliesTo;
  a.negate = negate;
  return a;
}

}  // namespace hearth::pack
