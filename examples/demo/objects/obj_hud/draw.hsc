// The text stays in the top-left corner of the view, whatever it follows.
frames += 1;
draw_set_font(fnt_hud);
draw_set_color(c_black);
draw_rectangle(view_xview[0] + 4, view_yview[0] + 4, view_xview[0] + 110, view_yview[0] + 40, false);
draw_set_color(c_white);
draw_text(view_xview[0] + 8, view_yview[0] + 6, "Hearth demo#frame " + string(frames));
