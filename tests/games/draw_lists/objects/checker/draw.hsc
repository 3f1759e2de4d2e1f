// Drawn after the others: what shows where the ghost and the child stand. Frame 1 is drawn
// at the room start, frame n + 1 after step n.
global.frame += 1
var g, c, gn, cn;
g = draw_getpixel(4, 4)
c = draw_getpixel(24, 4)
gn = 'nothing'
if (g == c_red) gn = 'red'
if (g == c_blue) gn = 'blue'
cn = 'nothing'
if (c == c_lime) cn = 'green'
show_debug_message('frame ' + string(global.frame) + ': ghost ' + gn + ', child ' + cn)
if (global.frame == 7) game_end()
