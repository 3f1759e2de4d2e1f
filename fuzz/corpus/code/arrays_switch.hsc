var i, t; t = 0
for (i = 0; i < 8; i += 1) { a[i] = i * i; b[i mod 3, i] = string(i) }
for (i = 7; i >= 0; i -= 1) switch (a[i] mod 4) {
  case 0: t += 1; break
  case 1: if (i > 4) continue; t += 10
  default: t += 100; case 'x': t += 1000
}
c = b[1, 4] + b[2, 5]; d = a[9]
