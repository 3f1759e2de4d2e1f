i = 0; k = 0; s = ''
while (true) { i += 1; if (i mod 2) continue; s += string(i); if (i > 9) break }
do { i -= 3; repeat (2) { s += '.'; if (i < 0) exit } } until (i < 2)
for (j = 0; j < 3; j += 1) repeat (j) { if (j == 2) break; k += j }
return s + chr(65 + i)
