// The main loop updates the system after this event: each step sees the last update.
n += 1;
show_debug_message('step ' + string(n) + ': ' + string(part_particles_count(global.ps)));
if (n == 6) {
  part_emitter_stream(global.ps, global.em, global.spark, 3);
  room_goto_next();
}
