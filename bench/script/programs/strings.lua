local s = ""
for i = 0, 99999 do
  s = s .. "ab"
end
local t = ""
for i = 0, 19999 do
  t = t .. tostring(i % 10) .. ","
end
print(#s + #t)
