local self = { hp = 0, mana = 100, n = 0 }
self.n = 0
while self.n < 2000000 do
  self.hp = self.hp + 1
  self.mana = self.mana - self.hp % 3
  self.n = self.n + 1
end
print(self.hp + self.mana)
