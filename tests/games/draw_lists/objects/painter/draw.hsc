draw_set_color(c_lime)
draw_rectangle(x, y, x + 7, y + 7, false)
