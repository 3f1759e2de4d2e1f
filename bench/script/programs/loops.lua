local s = 0
for i = 0, 9999 do
  for j = 0, 999 do
    s = s + math.fmod(i * j + 3, 7) - j / 1000
  end
end
print(s)
