draw_set_color(c_lime)
draw_rectangle(0, 0, 9, 9, false)
