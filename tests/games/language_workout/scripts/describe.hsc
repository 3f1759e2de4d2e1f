// A word for a number, through a switch that falls through its labels.
var s;
s = ''
switch (argument0 mod 4) {
  case 0: s += 'zero'; break
  case 1: s += 'one'
  case 2: s += 'two'; break
  default: s = 'many'
}
return s
