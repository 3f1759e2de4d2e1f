draw_sprite(ship, 0, 12, 12);
draw_sprite(ship, 1, 22, 12);
draw_background(back, 30, 10);
draw_set_font(digits);
draw_set_color(c_white);
draw_text(40, 10, "012");
