show_debug_message("animation end of spinner");
// A later instance starts turning in this pass, an earlier one from the next step.
with (boxed) image_speed = 0.5;
with (controller) image_speed = 1;
