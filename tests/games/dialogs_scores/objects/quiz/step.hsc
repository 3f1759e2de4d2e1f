if (step_number == 3) {
  show_debug_message('button ' + string(show_message_ext('Again?', '&Yes', '', '&No')));
  score = 180;
  highscore_add_current();
  show_debug_message('third: ' + highscore_name(3) + ' ' + string(highscore_value(3)));
  game_end();
}
step_number += 1;
