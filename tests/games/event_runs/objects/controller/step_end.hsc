// The end step of the instances after this one does not run in the last step.
if (steps == 2) game_end();
