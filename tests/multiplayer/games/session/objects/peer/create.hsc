global.role = parameter_string(1);
global.me = parameter_string(3);
global.want = real(parameter_string(4));
global.started = current_time;
global.move = parameter_string(5) == 'move';
phase = 0;
mplay_data_mode(true);
if (!mplay_init_tcpip('127.0.0.1:' + parameter_string(2))) { say('no connection'); game_end(); exit; }
// A second connection is refused and leaves the first one as it was.
if (mplay_init_tcpip('127.0.0.1:1')) say('second connection taken');
if (global.role == 'host') {
  if (global.move) mplay_session_mode(1);
  if (mplay_session_create('arena', global.want, global.me)) say('hosting, status ' + string(mplay_session_status()));
  else { say('could not host'); game_end(); }
}
