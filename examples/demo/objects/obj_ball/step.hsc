// Bounce off the edges of the room with a blip; the player rings a chime instead.
if (x < 8 || x > room_width - 8 || y < 8 || y > room_height - 8) {
  if (object_index == obj_player) sound_play(snd_chime); else sound_play(snd_bounce);
}
if (x < 8 || x > room_width - 8) hspeed = -hspeed;
if (y < 8 || y > room_height - 8) vspeed = -vspeed;
