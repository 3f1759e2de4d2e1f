argument0 = 7; argument[1] = 'k'
a = args(1, 2, 3); b = argument0; c = argument1
d = down(6, 5) + twice(argument0)
e = fail('s'); f = script_execute(1, 5, 5)
g = fail(1); h = 2
