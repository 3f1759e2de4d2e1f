draw_set_color(c_blue)
draw_rectangle(0, 0, 29, 9, false)
