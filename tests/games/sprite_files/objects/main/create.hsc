// The pictures ship in files/ beside the project; the name is written the Windows way.
dir = parameter_string(0) + "\FILES\";
ship = sprite_add(dir + "Ship.PNG", 2, 1, 1, 0, 0, 2, 2);
show_debug_message("ship " + string(ship) + " " + sprite_get_name(ship) + ": " + string(sprite_get_number(ship))
  + " frames of " + string(sprite_get_width(ship)) + "x" + string(sprite_get_height(ship))
  + ", box " + string(sprite_get_bbox_left(ship)) + " " + string(sprite_get_bbox_top(ship))
  + " " + string(sprite_get_bbox_right(ship)) + " " + string(sprite_get_bbox_bottom(ship)));
show_debug_message("broken file: " + string(sprite_add(dir + "broken.png", 1, 0, 0, 0, 0, 0, 0))
  + ", missing file: " + string(background_add(dir + "none.png", 0, 0, 0)));
lights = sprite_add(dir + "lights.gif", 1, 0, 0, 0, 0, 0, 0);
show_debug_message("lights: " + string(sprite_get_number(lights)) + " frames");

// A copy with the animation's frames appended, worn by another instance.
copy = sprite_duplicate(ship);
sprite_merge(copy, lights);
show_debug_message("merged: " + string(sprite_get_number(copy)) + " frames of " + string(sprite_get_width(copy)));
wearer = instance_create(100, 100, user);
wearer.sprite_index = copy;
wearer.image_speed = 1;

// A frame saved and read back as a background.
file = temp_directory + "/frame.png";
sprite_save(ship, 1, file);
back = background_add(file, 0, 0, 0);
show_debug_message("saved frame read back: " + string(background_get_width(back)) + "x" + string(background_get_height(back)));

digits = font_add_sprite(lights, ord("0"), 0, 1);
show_debug_message("digit font: " + string(font_get_first(digits)) + " to " + string(font_get_last(digits)));
steps = 0;
