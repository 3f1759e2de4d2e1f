// Bounce off the edges of the room.
if (x < 8 || x > room_width - 8) hspeed = -hspeed;
if (y < 8 || y > room_height - 8) vspeed = -vspeed;
