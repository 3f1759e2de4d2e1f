frames += 1
show_debug_message("-- step " + string(frames))
// The painters end the game in the third step's drawing; this only stops a runaway.
if (frames == 10) game_end()
