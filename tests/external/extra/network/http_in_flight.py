#!/usr/bin/env python3
"""http_in_flight.py PLAYER GAME TMPDIR [--count N] [--address-space BYTES]

Runs the game (tests/fixtures/network/http_in_flight) on the headless player against a server of
its own on 127.0.0.1 that holds every request until N are open at once, then answers each with
"ok". Passes ("http_in_flight ok") when the server held all N together and the game heard each
to its end. --address-space caps the player's address space (as prlimit --as does)."""
import argparse
import os
import resource
import selectors
import socket
import subprocess
import sys
import threading
import time

RESPONSE = b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok"


class HoldingServer:
    def __init__(self, count):
        self.count = count
        self.held = []
        self.most_held = 0
        self.listener = socket.socket()
        self.listener.bind(("127.0.0.1", 0))
        self.listener.listen(count)
        self.listener.setblocking(False)
        self.port = self.listener.getsockname()[1]
        self.stopping = False
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        selector = selectors.DefaultSelector()
        selector.register(self.listener, selectors.EVENT_READ)
        pending = {}
        while not self.stopping:
            for key, _ in selector.select(timeout=0.1):
                if key.fileobj is self.listener:
                    try:
                        conn, _ = self.listener.accept()
                    except BlockingIOError:
                        continue
                    conn.setblocking(False)
                    pending[conn] = b""
                    selector.register(conn, selectors.EVENT_READ)
                    continue
                conn = key.fileobj
                try:
                    data = conn.recv(65536)
                except BlockingIOError:
                    continue
                except ConnectionError:
                    data = b""
                if not data:
                    selector.unregister(conn)
                    pending.pop(conn, None)
                    conn.close()
                    continue
                pending[conn] += data
                if b"\r\n\r\n" in pending[conn]:
                    selector.unregister(conn)
                    del pending[conn]
                    self.held.append(conn)
                    self.most_held = max(self.most_held, len(self.held))
            if len(self.held) >= self.count:
                for conn in self.held:
                    conn.setblocking(True)
                    try:
                        conn.sendall(RESPONSE)
                    except OSError:
                        pass
                    conn.close()
                self.held = []

    def stop(self):
        self.stopping = True
        self.thread.join(5)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("player")
    parser.add_argument("game")
    parser.add_argument("tmp")
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--address-space", type=int, default=0)
    args = parser.parse_args()

    # The player holds a socket (and the library's wake-up pair) per request.
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if hard != resource.RLIM_INFINITY and hard < 3 * args.count + 64:
        print(f"http_in_flight skipped: the hard limit of {hard} open files is too low for {args.count} requests")
        return 0
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    server = HoldingServer(args.count)

    def limit():
        if args.address_space:
            resource.setrlimit(resource.RLIMIT_AS, (args.address_space, args.address_space))

    os.makedirs(args.tmp, exist_ok=True)
    env = dict(os.environ, URL="http://127.0.0.1:%d/" % server.port, COUNT=str(args.count))
    started = time.time()
    try:
        run = subprocess.run(
            [args.player, "--headless", "--frames", "0", "--fixed-dt", "0.016666668",
             "--data-dir", os.path.join(args.tmp, "data"), "--cache-dir", os.path.join(args.tmp, "cache"),
             args.game],
            env=env, preexec_fn=limit, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        output, status = run.stdout.decode(errors="replace"), run.returncode
    except subprocess.TimeoutExpired as e:
        output, status = (e.stdout or b"").decode(errors="replace"), "timeout"
    server.stop()
    heard = "http_in_flight heard %d of %d (%d completed, 0 did not start)" % ((args.count,) * 3)
    print(output[-4000:])
    print("the server held %d requests at once; the player ended with %s after %.1f s"
          % (server.most_held, status, time.time() - started))
    if status == 0 and heard in output and server.most_held == args.count and "LUA ERROR" not in output:
        print("http_in_flight ok")
        return 0
    print("http_in_flight failed")
    return 1


if __name__ == "__main__":
    sys.exit(main())
