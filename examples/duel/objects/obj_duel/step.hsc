// Each player moves its own square with the arrow keys and shares where it is in the
// data slots (0,1 the host's, 2,3 the guest's); touching the other square sends a tag.
if (role == 'join' && mplay_session_status() == 0 && mplay_connect_status() != 0) {
  if (mplay_session_find() > 0 && mplay_session_join(0, 'guest')) status = 'joined ' + mplay_session_name(0);
  report_status();
  exit;
}
if (mplay_session_status() == 0) { report_status(); exit; }
if (mplay_player_find() < 2) {
  if (role == 'host') status = 'waiting for a second player';
  else status = 'the host has gone';
  report_status();
  exit;
}
status = 'playing with ' + mplay_player_name(1);
dx = (keyboard_check(vk_right) - keyboard_check(vk_left)) * 4;
dy = (keyboard_check(vk_down) - keyboard_check(vk_up)) * 4;
if (me == 0) { x0 = max(16, min(room_width - 16, x0 + dx)); y0 = max(16, min(room_height - 16, y0 + dy)); }
else { x1 = max(16, min(room_width - 16, x1 + dx)); y1 = max(16, min(room_height - 16, y1 + dy)); }
if (dx != 0 || dy != 0) {
  if (me == 0) { mplay_data_write(0, x0); mplay_data_write(1, y0); }
  else { mplay_data_write(2, x1); mplay_data_write(3, y1); }
}
if (me == 0) { if (mplay_data_read(2) != 0) { x1 = mplay_data_read(2); y1 = mplay_data_read(3); } }
else { if (mplay_data_read(0) != 0) { x0 = mplay_data_read(0); y0 = mplay_data_read(1); } }
if (abs(x0 - x1) < 32 && abs(y0 - y1) < 32 && (dx != 0 || dy != 0)) {
  tags += 1;
  mplay_message_send_guaranteed(0, 1, tags);
}
while (mplay_message_receive(0)) status = 'tagged by ' + mplay_message_name() + ' (' + string(mplay_message_value()) + ')';
report_status();
