// A guest: finds and joins the session, answers the host, shares data and leaves
// (the first guest) or stays until the host has gone (the others).
if (phase == 0) {
  if (mplay_session_find() == 0) exit;
  say('found ' + mplay_session_name(0));
  if (!mplay_session_join(0, global.me)) { say('join refused'); game_end(); exit; }
  say('joined, status ' + string(mplay_session_status()));
  phase = 1;
}
if (phase == 1) {
  if (mplay_player_find() < global.want) exit;
  say('first player ' + mplay_player_name(0) + ', ' + string(mplay_player_find()) + ' players');
  mplay_data_write(7, string_length(global.me) * 10 + ord(global.me));
  mplay_message_send(0, 5, 'hello all from ' + global.me);
  mplay_message_send_guaranteed(0, 9, 'wrote');
  wrote = 0;
  greeted = false;
  hellos = 0;
  done = false;
  phase = 2;
}
if (phase == 2 || phase == 3) {
  while (mplay_message_receive(0)) {
    if (mplay_message_id() == 9) wrote += 1;
    else if (mplay_message_id() == 8) done = true;
    else if (mplay_message_id() != 6) {
      say('got ' + string(mplay_message_id()) + ' ' + string(mplay_message_value()) + ' from ' + mplay_message_name());
      if (mplay_message_id() == 1) greeted = true;
      if (mplay_message_id() == 5) hellos += 1;
    }
  }
}
if (phase == 2) {
  // Every other guest's hello is read before the host hears so: a guest that leaves after
  // that cannot take its name away from a message not yet read.
  if (wrote < global.want - 1 || !greeted || hellos < global.want - 2 || mplay_data_read(1) != 100) exit;
  say('slot 1 = ' + string(mplay_data_read(1)) + ', slot 7 = ' + string(mplay_data_read(7)));
  mplay_message_send_guaranteed(0, 6, 'heard');
  mplay_message_send_guaranteed('host_missing', 1, 1);
  if (mplay_message_send_guaranteed(mplay_player_id(0) + 1000, 1, 1)) say('sent to nobody');
  phase = 3;
}
if (phase == 3) {
  // Once the host has heard everyone, the guest named "a..." (or the only one) leaves;
  // the others wait for the host to go.
  if (!done) exit;
  if (global.move) {
    phase = 4;
    exit;
  }
  if (string_char_at(global.me, 1) == 'a' || global.want == 2) {
    mplay_session_end();
    say('left, status ' + string(mplay_session_status()));
    game_end();
    exit;
  }
  if (mplay_player_find() > 1) exit;
  say('alone, send ' + string(mplay_message_send(0, 1, 1)) + ', last from ' + mplay_message_name());
  game_end();
}
if (phase == 4) {
  // The host has gone and passed the session to the guest with the lower id: that one
  // answers, the other asks (again until its new host takes it).
  if (mplay_player_find() != global.want - 1) exit;
  new_host = mplay_player_id(0) < mplay_player_id(1);
  asked = false;
  phase = 5;
}
if (phase == 5) {
  if (!new_host && !asked) asked = mplay_message_send_guaranteed(0, 4, 'after ' + global.me);
  if (!mplay_message_receive(0)) exit;
  say('got ' + string(mplay_message_id()) + ' ' + string(mplay_message_value()) + ' from ' + mplay_message_name());
  if (new_host) {
    mplay_message_send_guaranteed(mplay_message_player(), 4, 'after ' + global.me);
    // Stay until the answer has been taken: the asker leaves first.
    phase = 6;
    exit;
  }
  mplay_session_end();
  game_end();
}
if (phase == 6) {
  if (mplay_player_find() > 1) exit;
  say('the other has gone');
  game_end();
}
