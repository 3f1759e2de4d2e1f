// Drawn last: the colour on top where the three boxes overlap, and whether the blue box is
// still drawn (only it reaches x = 25). Frame 1 is drawn at the room start, frame n + 1
// after step n.
frame += 1
var c, name;
c = draw_getpixel(5, 5)
name = 'other ' + string(c)
if (c == c_red) name = 'red'
if (c == c_lime) name = 'green'
if (c == c_blue) name = 'blue'
show_debug_message('frame ' + string(frame) + ': ' + name + ', corner ' + string(draw_getpixel(25, 5) == c_blue))
if (frame == 7) game_end()
