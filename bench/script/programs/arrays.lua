local a, b = {}, {}
local s = 0
for k = 0, 19 do
  for i = 0, 29999 do a[i] = i + k end
  for i = 0, 29999 do s = s + a[i] end
end
for i = 0, 999 do
  local row = {}
  b[i] = row
  for j = 0, 999 do row[j] = i - j end
end
for i = 0, 999 do
  local row = b[i]
  for j = 0, 999 do s = s + row[j] end
end
print(s)
