// Drawn only while it has something to show: a sprite, then a draw event given at run time.
t += 1
if (t == 1) sprite_index = spr_red
if (t == 2) visible = false
if (t == 3) visible = true
if (t == 4) sprite_index = -1
if (t == 5) object_event_add(ghost, ev_draw, 0, "draw_set_color(c_blue) draw_rectangle(x, y, x + 7, y + 7, false)")
