if (current_time - global.started > 15000) { say('timed out in phase ' + string(phase)); game_end(); exit; }
if (global.role == 'host') host_step(); else guest_step();
