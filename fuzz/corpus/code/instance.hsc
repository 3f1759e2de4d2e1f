// instance variables of the running instance in a loop
hp = 0
mana = 100
for (n = 0; n < 2000000; n += 1) {
  hp = hp + 1
  mana -= hp mod 3
}
show_debug_message(string(hp + mana))
