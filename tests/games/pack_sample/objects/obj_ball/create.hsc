speed = START_SPEED;
direction = 45;
// CR LF and LF mixed on purpose
