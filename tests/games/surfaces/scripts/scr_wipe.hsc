// A transition of the game's own: the new picture with the old one's top half over it.
show_debug_message('wipe ' + string(argument4) + ' size ' + string(argument2) + 'x' + string(argument3));
draw_surface(argument1, 0, 0);
draw_surface_part(argument0, 0, 0, argument2, argument3 / 2, 0, 0);
