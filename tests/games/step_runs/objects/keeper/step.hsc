// Runs first in each step; the game ends after four.
steps += 1
show_debug_message("-- step " + string(steps))
if (steps == 1) {
  // An instance of an object that has none yet, made in the middle of a with over
  // walkers: the with goes on to the walkers after it.
  with (walker) {
    if (id == 100003) {
      other.first_bigger = instance_create(300, 0, bigger)
    }
    show_debug_message("with at " + string(id))
  }
}
if (steps == 4) {
  with (walker) show_debug_message("walker " + string(id) + " at " + string(x) + " made " + string(made))
  with (bigger) show_debug_message("bigger " + string(id) + " at " + string(x) + " total " + string(total))
  game_end()
}
