// a switch in a loop
var i, s;
s = 0
for (i = 0; i < 2000000; i += 1) {
  switch (i mod 5) {
    case 0: s += 1; break
    case 1: s += 3; break
    case 2: s -= 2; break
    case 3: s += i mod 7; break
    default: s += 2
  }
}
show_debug_message(string(s))
