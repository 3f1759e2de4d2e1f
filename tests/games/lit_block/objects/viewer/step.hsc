frame += 1;
if (frame == 2) {
  show_debug_message('end ' + string(d3d_end()));
  game_end();
}
