#!/usr/bin/env python3
"""WebSocket soak run: the player's resident memory over time under repeated bursts.

A server on 127.0.0.1 (an ephemeral port, in this process) sends each connection a burst of
--burst text messages of --size bytes every --every seconds, and one message of --big bytes
every --big-every seconds (the default, 20,000,000 bytes, is past the 16 MiB limit: the player
closes with 1009 and the game reconnects a second later). The game, run headless at about 60
frames a second, counts what it hears and prints its Lua heap; this script samples the
player's VmRSS and prints a line every --sample seconds, then the figures at 5, 10 and 20
minutes (those the run reaches) and the Lua heap beside them. A level RSS with a flat Lua heap
is the allocator keeping freed blocks; a steady climb is a leak.

Run it on a Release build:
    cmake --build build/release-test --target lantern
    bench/extensions/websocket_soak.py build/release-test/proj.linux/lantern [--minutes 20]
--env KEY=VALUE (repeatable) sets the player's environment, e.g. MALLOC_MMAP_THRESHOLD_=131072
or MALLOC_TRIM_THRESHOLD_=131072 to compare the allocator's settings (the player sets its number
of arenas itself).
"""
import argparse
import base64
import hashlib
import os
import re
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"

GAME = r"""
local socket = require("socket")
local director = CCDirector:sharedDirector()
director:runWithScene(CCScene:create())
local url = os.getenv("SOAK_URL")
local started = socket.gettime()
local messages, bytes, closes, errors = 0, 0, 0, 0
local ws, reconnectAt
local function connect()
    ws = WebSocket:create(url)
    ws:registerScriptHandler(function(text) messages = messages + 1; bytes = bytes + #text end,
        kWebSocketScriptHandlerMessage)
    ws:registerScriptHandler(function() errors = errors + 1 end, kWebSocketScriptHandlerError)
    ws:registerScriptHandler(function()
        closes = closes + 1
        reconnectAt = socket.gettime() + 1
    end, kWebSocketScriptHandlerClose)
end
connect()
local nextReport = started
director:getScheduler():scheduleScriptFunc(function()
    local now = socket.gettime()
    if reconnectAt and now >= reconnectAt then
        reconnectAt = nil
        connect()
    end
    if now >= nextReport then
        nextReport = nextReport + 10
        print(string.format("soak: t=%d messages=%d bytes=%d closes=%d errors=%d heap_kb=%d",
            now - started, messages, bytes, closes, errors, collectgarbage("count")))
    end
    socket.sleep(1 / 60)
end, 0, false)
"""


def frame(opcode, payload):
    n = len(payload)
    if n < 126:
        head = struct.pack("!BB", 0x80 | opcode, n)
    elif n < 65536:
        head = struct.pack("!BBH", 0x80 | opcode, 126, n)
    else:
        head = struct.pack("!BBQ", 0x80 | opcode, 127, n)
    return head + payload


def serve(conn, args, stop):
    try:
        conn.settimeout(10)
        request = b""
        while b"\r\n\r\n" not in request and len(request) < 65536:
            data = conn.recv(4096)
            if not data:
                return
            request += data
        key = re.search(rb"(?i)sec-websocket-key:\s*(\S+)", request).group(1)
        accept = base64.b64encode(hashlib.sha1(key + GUID).digest())
        conn.sendall(b"HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     b"Sec-WebSocket-Accept: " + accept + b"\r\n\r\n")
        conn.settimeout(None)
        # What the client sends (its close) is read and dropped; the connection ends with it.
        threading.Thread(target=drain, args=(conn,), daemon=True).start()
        burst = frame(1, b"m" * args.size) * args.burst
        big = frame(1, b"b" * args.big)
        next_burst, next_big = time.time(), time.time() + args.big_every
        while not stop.is_set():
            now = time.time()
            if now >= next_burst:
                conn.sendall(burst)
                next_burst += args.every
            if now >= next_big:
                conn.sendall(big)
                next_big += args.big_every
            stop.wait(0.2)
    except (OSError, AttributeError):
        pass
    finally:
        conn.close()


def drain(conn):
    try:
        while conn.recv(65536):
            pass
    except OSError:
        pass
    try:
        conn.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass


def rss_kb(pid):
    try:
        with open("/proc/%d/status" % pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("player")
    parser.add_argument("--minutes", type=float, default=20)
    parser.add_argument("--burst", type=int, default=10000)
    parser.add_argument("--size", type=int, default=6000)
    parser.add_argument("--every", type=float, default=20)
    parser.add_argument("--big", type=int, default=20000000)
    parser.add_argument("--big-every", type=float, default=60)
    parser.add_argument("--sample", type=float, default=30)
    parser.add_argument("--env", action="append", default=[])
    args = parser.parse_args()

    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    listener.settimeout(0.5)
    stop = threading.Event()

    def accept():
        while not stop.is_set():
            try:
                conn, _ = listener.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            threading.Thread(target=serve, args=(conn, args, stop), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()

    game = tempfile.mkdtemp(prefix="websocket_soak.")
    os.makedirs(os.path.join(game, "scripts"))
    with open(os.path.join(game, "scripts", "main.lua"), "w") as main_lua:
        main_lua.write(GAME)
    env = dict(os.environ, SOAK_URL="ws://127.0.0.1:%d/" % listener.getsockname()[1])
    env.setdefault("MESA_GLES_VERSION_OVERRIDE", "2.0")
    env.setdefault("ALSOFT_DRIVERS", "null")
    for item in args.env:
        key, _, value = item.partition("=")
        env[key] = value
    player = subprocess.Popen([args.player, "--headless", "--frames", "0", "--data-dir",
                               os.path.join(game, "data"), game], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
    last = {"line": ""}

    def read():
        for line in player.stdout:
            if "soak:" in line:
                last["line"] = line.strip().split("soak: ", 1)[1]
            elif "[WebSocket]" not in line:
                sys.stdout.write("player: " + line)

    threading.Thread(target=read, daemon=True).start()
    start = time.time()
    marks = [m for m in (5, 10, 20) if m <= args.minutes]
    figures = []
    next_sample = start + args.sample
    print("burst %d x %d bytes every %g s, %d bytes every %g s; %g minutes" % (
        args.burst, args.size, args.every, args.big, args.big_every, args.minutes))
    try:
        while time.time() - start < args.minutes * 60 and player.poll() is None:
            time.sleep(0.5)
            now = time.time()
            minutes = (now - start) / 60
            if now >= next_sample:
                next_sample += args.sample
                print("%6.1f min  RSS %7.1f MB  (%s)" % (minutes, rss_kb(player.pid) / 1024.0, last["line"]))
                sys.stdout.flush()
            while marks and minutes >= marks[0]:
                figures.append((marks.pop(0), rss_kb(player.pid) / 1024.0, last["line"]))
    finally:
        stop.set()
        player.terminate()
        player.wait(30)
        listener.close()
    for minute, rss, line in figures:
        print("at %2d min: RSS %.1f MB (%s)" % (minute, rss, line))
    if player.returncode not in (0, -15, 143):
        sys.exit("the player ended with status %d" % player.returncode)


if __name__ == "__main__":
    main()
