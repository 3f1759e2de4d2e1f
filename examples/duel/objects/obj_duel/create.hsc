// Two players on one machine or a network: "host" opens the session, "join" finds it.
// The second argument is where to look (default 127.0.0.1), with an optional ":port".
role = parameter_string(1);
if (role != 'host') role = 'join';
address = parameter_string(2);
if (address == '') address = '127.0.0.1';
status = '';
shown = '';
me = 0;       // 0 the host's square, 1 the guest's
x0 = 120; y0 = 180; x1 = 360; y1 = 180;
tags = 0;
mplay_data_mode(true);
if (!mplay_init_tcpip(address)) {
  status = 'no connection to ' + address;
} else if (role == 'host') {
  if (mplay_session_create('duel', 2, 'host')) status = 'waiting for a second player';
  else status = 'could not open a session (is the port taken?)';
} else {
  me = 1;
  status = 'looking for a session at ' + address;
}
colour_name = 'red';
if (me == 1) colour_name = 'blue';
window_set_caption('Duel - ' + role);
report_status();
