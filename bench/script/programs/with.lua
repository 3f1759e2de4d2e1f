local dots = {}
for i = 1, 1000 do dots[i] = { v = 0 } end
local self = { total = 0 }
for r = 1, 1000 do
  for _, d in ipairs(dots) do
    d.v = d.v + 1
    self.total = self.total + d.v
  end
end
print(self.total)
