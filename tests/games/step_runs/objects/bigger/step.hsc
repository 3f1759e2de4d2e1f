var a, b, c, d, e, s;
a = 1; b = 2; c = 3; d = 4; e = 5
s = string(a) + string(b) + string(c) + string(d) + string(e)
total += real(s)
x += 10
show_debug_message("bigger " + string(id) + ": " + s + " " + string(x))
