#!/usr/bin/env python3
"""The patch server of the patcher's tests, on 127.0.0.1 only.

Serves the files of a folder under "/vorn/patches/" with Basic authorization and byte ranges (206 with
Content-Range, 416 past the end), and misbehaves per file as a JSON file of modes says:
  {"cut_once": N}     the first reply closes after byte N of the file (later ones are whole)
  {"cut_at": N}       every reply closes after byte N of the file
  {"stall_once": N}   the first reply sends up to byte N, then holds the connection silent for 13 s
  {"wrong": true}     the file's byte 10 (or its only bytes) is changed in every reply
  {"status": S}       every request is answered with status S and a short text body
  {"ignore_range": true}  answers 200 with the whole file whatever the Range line asks
  {"claim_extra": N}  the first reply's Content-Length claims N bytes more than the file has
Every request is appended to the log file as one JSON line (path, Referer, Authorization, Range).
Usage: PatchServer.py PORT FOLDER LOG MODES USER:PASSWORD
"""
import base64
import json
import os
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PORT, FOLDER, LOG, MODES, CREDENTIALS = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]
PREFIX = "/vorn/patches/"
lock = threading.Lock()
served = {}


def modes():
    try:
        with open(MODES) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, headers, body=b""):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def do_GET(self):
        with lock:
            with open(LOG, "a") as log:
                log.write(json.dumps({"path": self.path, "referer": self.headers.get("Referer"),
                                      "authorization": self.headers.get("Authorization"),
                                      "range": self.headers.get("Range")}) + "\n")
        self.close_connection = True
        wanted = "Basic " + base64.b64encode(CREDENTIALS.encode()).decode()
        if self.headers.get("Authorization") != wanted:
            self.reply(401, [("Content-Type", "text/plain"), ("Content-Length", "13")], b"Unauthorized\n")
            return
        if not self.path.startswith(PREFIX):
            self.reply(404, [("Content-Length", "0")])
            return
        name = self.path[len(PREFIX):]
        mode = modes().get(name, {})
        with lock:
            count = served.get(name, 0)
            served[name] = count + 1
        if "status" in mode:
            body = b"no such patch\n"
            self.reply(mode["status"], [("Content-Type", "text/plain"), ("Content-Length", str(len(body)))], body)
            return
        path = os.path.join(FOLDER, name)
        if not os.path.isfile(path):
            self.reply(404, [("Content-Length", "0")])
            return
        with open(path, "rb") as f:
            data = f.read()
        if mode.get("wrong"):
            data = data[:10] + bytes([data[10] ^ 0x5A]) + data[11:] if len(data) > 10 else bytes(b ^ 0x5A for b in data)
        start = 0
        asked = self.headers.get("Range", "")
        if asked.startswith("bytes=") and asked.endswith("-") and not mode.get("ignore_range"):
            start = int(asked[6:-1])
        total = len(data)
        if asked and not mode.get("ignore_range"):
            if start >= total:
                self.reply(416, [("Content-Range", "bytes */%d" % total), ("Content-Length", "0")])
                return
            status, headers = 206, [("Content-Range", "bytes %d-%d/%d" % (start, total - 1, total))]
        else:
            status, headers = 200, []
        claimed = total - start + (mode.get("claim_extra", 0) if count == 0 else 0)
        headers += [("Content-Type", "application/octet-stream"), ("Content-Length", str(claimed))]
        end = total
        stall = False
        if "cut_at" in mode:
            end = min(end, mode["cut_at"])
        if "cut_once" in mode and count == 0:
            end = min(end, mode["cut_once"])
        if "stall_once" in mode and count == 0:
            end, stall = min(end, mode["stall_once"]), True
        self.reply(status, headers, data[start:max(start, end)])
        if stall:
            time.sleep(13)


server = ThreadingHTTPServer(("127.0.0.1", PORT), Handler)
server.daemon_threads = True
print("listening", flush=True)
server.serve_forever()
