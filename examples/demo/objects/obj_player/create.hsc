// The ball the view follows: larger and a little faster.
hspeed = 3;
vspeed = 2;
image_xscale = 2;
image_yscale = 2;
