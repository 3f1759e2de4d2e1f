room_goto(keep);
