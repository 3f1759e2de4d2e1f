-- BENCH_N entities whose update adds 1 to x and wraps it at 640; nothing drawn.
local count = tonumber(os.getenv("BENCH_N"))
local warmup = tonumber(os.getenv("BENCH_WARMUP"))
local frames = tonumber(os.getenv("BENCH_FRAMES"))
local entities = {}
local steps, start = 0, 0

function love.load()
  local name, version, vendor, device = love.graphics.getRendererInfo()
  print("renderer " .. device .. " (" .. name .. " " .. version .. ")")
  for i = 0, count - 1 do
    entities[#entities + 1] = { x = i % 640, y = math.floor(i / 640) % 480 }
  end
end

function love.update(dt)
  if steps == warmup then start = love.timer.getTime() end
  if steps == warmup + frames then
    print(string.format("ms_per_frame %.4f", (love.timer.getTime() - start) * 1000 / frames))
    love.event.quit()
  end
  steps = steps + 1
  for i = 1, #entities do
    local e = entities[i]
    e.x = e.x + 1
    if e.x > 640 then e.x = 0 end
  end
end

function love.draw() end
