s = string_upper('ab') + string_copy('hello', 2, 3) + string_repeat('-', 3)
t = string_replace_all(s, 'L', 'l'); p = string_pos('l', t) + string_length(t)
u = real('12') + ord('A'); v = 'a' < 'b'; w = 'B' < 'a'
execute_string('q = argument0 + 1; r = 1 / 0', 4)
run('z = 2; return z * 3', 0); y = 1 << 64; x = -1 >> 60
q = 3 * 'ab'; r = q * 3
