local self = { grid = {} }
for i = 0, 499 do
  local row = {}
  self.grid[i] = row
  for j = 0, 499 do row[j] = (i * j) % 10 end
end
local s = 0
for r = 1, 4 do
  for i = 0, 499 do
    for j = 0, 499 do s = s + self.grid[i][j] end
  end
end
print(s)
