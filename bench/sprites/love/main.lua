-- BENCH_N 32 x 32 images drawn every frame at places from the same generator as the
-- other programs.
local count = tonumber(os.getenv("BENCH_N"))
local warmup = tonumber(os.getenv("BENCH_WARMUP"))
local frames = tonumber(os.getenv("BENCH_FRAMES"))
local image
local places = {}
local steps, start = 0, 0

function love.load()
  local name, version, vendor, device = love.graphics.getRendererInfo()
  print("renderer " .. device .. " (" .. name .. " " .. version .. ")")
  local data = love.image.newImageData(32, 32)
  data:mapPixel(function(x, y)
    if (x + y) % 5 == 0 then return 0, 0, 0, 0 end
    return 0x40 / 255, 0xC0 / 255, 0x80 / 255, 1
  end)
  image = love.graphics.newImage(data)
  image:setFilter("nearest", "nearest")
  local seed = 12345
  for i = 1, count do
    seed = (seed * 1664525 + 1013904223) % 4294967296
    local x = seed % (640 - 32)
    seed = (seed * 1664525 + 1013904223) % 4294967296
    local y = seed % (480 - 32)
    places[i] = { x, y }
  end
end

function love.update(dt)
  if steps == warmup then start = love.timer.getTime() end
  if steps == warmup + frames then
    print(string.format("ms_per_frame %.4f", (love.timer.getTime() - start) * 1000 / frames))
    love.event.quit()
  end
  steps = steps + 1
end

function love.draw()
  love.graphics.clear(0, 0, 0)
  for i = 1, #places do
    local p = places[i]
    love.graphics.draw(image, p[1], p[2])
  end
end
