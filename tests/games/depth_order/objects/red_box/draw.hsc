draw_set_color(c_red)
draw_rectangle(0, 0, 9, 9, false)
