global.rooms_seen += 1;
