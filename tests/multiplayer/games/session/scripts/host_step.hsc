// The host: waits for everyone, greets them, shares data, then waits for a guest to leave.
if (phase == 0) {
  if (mplay_player_find() < global.want) exit;
  var names; names = '';
  for (i = 0; i < mplay_player_find(); i += 1) names += ' ' + mplay_player_name(i);
  say('players' + names);
  mplay_message_send_guaranteed(0, 1, 'welcome from ' + global.me);
  mplay_data_write(1, 100);
  mplay_data_write(7, 1);
  mplay_message_send_guaranteed(0, 9, 'wrote');
  wrote = 0;
  heard = 0;
  phase = 1;
}
if (phase == 1) {
  while (mplay_message_receive(0)) {
    if (mplay_message_id() == 9) wrote += 1;
    else if (mplay_message_id() == 6) heard += 1;
    else say('got ' + string(mplay_message_id()) + ' ' + string(mplay_message_value()) + ' from ' + mplay_message_name());
  }
  // Done once every guest has written and has read what the others said.
  if (wrote < global.want - 1 || heard < global.want - 1) exit;
  say('slot 7 = ' + string(mplay_data_read(7)));
  mplay_message_send_guaranteed(0, 8, 'done');
  phase = 2;
}
if (phase == 2 && global.move) {
  // Everyone has heard everything: hand the session over by going.
  mplay_end();
  say('handed over');
  game_end();
  exit;
}
if (phase == 2) {
  // With two guests the host goes once the first has left: the other finds itself alone.
  stay = 1;
  if (global.want > 2) stay = global.want - 1;
  if (mplay_player_find() > stay) exit;
  say(string(mplay_player_find()) + ' left in the session');
  if (global.want > 2) {
    mplay_end();
    say('ended, connection ' + string(mplay_connect_status()) + ', session ' + string(mplay_session_status()));
  }
  game_end();
}
