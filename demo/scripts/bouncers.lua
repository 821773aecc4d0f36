-- A flock of bouncing balls drawn by one sprite batch node.
--
-- The balls live in plain Lua arrays (position, velocity, spin); every frame `step` moves them,
-- bounces them off the edges of the play field and hands the new positions to their sprites.

local Bouncers = {}
Bouncers.__index = Bouncers

local FRAMES = { "ball_red.png", "ball_green.png", "ball_blue.png", "ball_yellow.png" }
local RADIUS = 14          -- half the visible ball, for the bounce test
local MIN_SPEED, MAX_SPEED = 60, 180

--- Makes the batch node (added to `parent`) for `capacity` balls inside `width` x `height`.
function Bouncers.new(parent, width, height, capacity)
    local self = setmetatable({}, Bouncers)
    self.width, self.height = width, height
    self.sprites, self.x, self.y, self.vx, self.vy = {}, {}, {}, {}, {}
    self.count = 0

    -- One texture for all balls: the sheet behind the frames that the frame cache loaded.
    local sheet = CCSpriteFrameCache:sharedSpriteFrameCache():spriteFrameByName(FRAMES[1]):getTexture()
    self.batch = CCSpriteBatchNode:createWithTexture(sheet, math.max(capacity, 1))
    parent:addChild(self.batch)
    return self
end

--- Adds `n` balls at (x, y) (moved inside the field), flying off in random directions.
function Bouncers:spawn(n, x, y)
    x = math.min(math.max(x, RADIUS), self.width - RADIUS)
    y = math.min(math.max(y, RADIUS), self.height - RADIUS)
    for _ = 1, n do
        local i = self.count + 1
        local sprite = CCSprite:createWithSpriteFrameName(FRAMES[(i - 1) % #FRAMES + 1])
        local angle = math.random() * math.pi * 2
        local speed = MIN_SPEED + math.random() * (MAX_SPEED - MIN_SPEED)
        self.sprites[i] = sprite
        self.x[i], self.y[i] = x, y
        self.vx[i], self.vy[i] = math.cos(angle) * speed, math.sin(angle) * speed
        sprite:setPosition(x, y)
        self.batch:addChild(sprite)
        self.count = i
    end
end

--- Adds `n` balls scattered over the whole field.
function Bouncers:scatter(n)
    for _ = 1, n do
        self:spawn(1, RADIUS + math.random() * (self.width - 2 * RADIUS),
                   RADIUS + math.random() * (self.height - 2 * RADIUS))
    end
end

--- Sends every ball the other way.
function Bouncers:reverse()
    local vx, vy = self.vx, self.vy
    for i = 1, self.count do
        vx[i], vy[i] = -vx[i], -vy[i]
    end
end

--- Moves every ball by `dt` seconds.
function Bouncers:step(dt)
    local sprites, xs, ys, vxs, vys = self.sprites, self.x, self.y, self.vx, self.vy
    local left, bottom = RADIUS, RADIUS
    local right, top = self.width - RADIUS, self.height - RADIUS
    for i = 1, self.count do
        local x, y = xs[i] + vxs[i] * dt, ys[i] + vys[i] * dt
        if x < left then
            x, vxs[i] = left + (left - x), -vxs[i]
        elseif x > right then
            x, vxs[i] = right - (x - right), -vxs[i]
        end
        if y < bottom then
            y, vys[i] = bottom + (bottom - y), -vys[i]
        elseif y > top then
            y, vys[i] = top - (y - top), -vys[i]
        end
        xs[i], ys[i] = x, y
        sprites[i]:setPosition(x, y)
    end
end

return Bouncers
