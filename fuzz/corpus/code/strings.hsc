// string building
var s, i, t;
s = ""
for (i = 0; i < 100000; i += 1) {
  s += "ab"
}
t = ""
for (i = 0; i < 20000; i += 1) {
  t = t + string(i mod 10) + ","
}
show_debug_message(string(string_length(s) + string_length(t)))
