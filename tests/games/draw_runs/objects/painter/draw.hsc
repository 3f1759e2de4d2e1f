// Each painter draws in turn, deepest first; its locals and text are its own.
var label;
label = "painter " + string(id) + " at depth " + string(depth)
drawn += 1
// In the second step the first painter draws the whole room again from inside its own
// draw event: every painter's draw event runs once more, nested, before the walk goes on.
if (id == 100002 && drawn == 2 && !global.again) {
  global.again = true
  show_debug_message(label + ": redraw")
  screen_redraw()
  global.again = false
}
// The middle one fails in the third step; the others still draw.
if (id == 100003 && drawn == 4) missing_variable += 1
show_debug_message(label + " drew " + string(drawn))
// In the fourth drawing the middle one ends the game: the last one does not draw then.
if (id == 100003 && drawn == 5) game_end()
