if (steps == warmup) start = current_time;
if (steps == warmup + frames) {
  show_debug_message("ms_per_frame " + string_format((current_time - start) / frames, 0, 4));
  game_end();
}
steps += 1;
