show_debug_message("alarm 0 of alarmer");
// No sleeper had an alarm when the pass began: both alarms still ring in it.
with (sleeper) {
  alarm[0] = 1;
  alarm[1] = 1;
}
