hspeed = 5;
