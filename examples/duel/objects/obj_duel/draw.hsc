draw_set_color(c_red);
draw_rectangle(x0 - 16, y0 - 16, x0 + 16, y0 + 16, false);
draw_set_color(c_aqua);
draw_rectangle(x1 - 16, y1 - 16, x1 + 16, y1 + 16, false);
draw_set_font(fnt_duel);
draw_set_color(c_white);
draw_text(8, 8, 'You are the ' + colour_name + ' square#' + status);
