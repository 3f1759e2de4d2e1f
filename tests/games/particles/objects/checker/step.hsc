// The stream adds three sparks every update (the step that left the first room ran
// no update); each lives two.
m += 1;
show_debug_message('after ' + string(m) + ': ' + string(part_particles_count(global.ps)));
if (m == 3) {
  part_system_destroy(global.ps);
  show_debug_message('destroyed ' + string(part_system_exists(global.ps)) + ' ' + string(part_particles_count(global.ps)));
  game_end();
}
