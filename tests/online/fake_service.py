#!/usr/bin/env python3
"""A fake online LUT service on 127.0.0.1 for the online client's tests.

It serves the four endpoints, checks every signature (HMAC-SHA512 keyed with --key over a
known token followed by the request's subject), learns the tokens its login replies hand out,
and records every request. Tests drive it through two control endpoints:

  POST /_setup     JSON {"login": {email: [reply...]}, "browse": {folder: [...]},
                         "lut": {id: [...]}, "preset": {id: [...]}, "icon": {folder: [...]}}
                   Each request takes the first reply of its list; the last one repeats.
                   A reply: {"status": 200, "body": text | "body_hex": hex | "size": n,
                             "stream": bool (no Content-Length), "drop": bool (close, no reply)}
  GET  /_requests  JSON list of the recorded requests.

The chosen port is printed on standard output. With --tls DIR it serves HTTPS with a
self-signed certificate made by openssl in DIR (DIR/cert.pem).
"""
import argparse
import hashlib
import hmac
import json
import os
import ssl
import subprocess
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

ENDPOINTS = {"/lutlogin.php", "/lutbrowse.php", "/lutload.php", "/luticon.php"}


class Service:
    def __init__(self, key, guest_token):
        self.lock = threading.Lock()
        self.key = key.encode("latin-1")
        self.tokens = ["", guest_token]
        self.replies = {}
        self.requests = []

    def setup(self, config):
        with self.lock:
            for kind, table in config.items():
                for name, replies in table.items():
                    self.replies[(kind, name)] = list(replies)

    def take_reply(self, kind, name):
        with self.lock:
            replies = self.replies.get((kind, name))
            if not replies:
                return {"status": 404, "body": ""}
            return replies.pop(0) if len(replies) > 1 else replies[0]

    def learn_token(self, body):
        fields = body.split(" ")
        if len(fields) >= 2 and fields[0].isdigit():
            with self.lock:
                if fields[1] not in self.tokens:
                    self.tokens.append(fields[1])

    def token_of(self, session, subject):
        """The known token whose signature over token + subject is session, or None."""
        with self.lock:
            tokens = list(self.tokens)
        for token in tokens:
            mac = hmac.new(self.key, (token + subject).encode("latin-1"), hashlib.sha512)
            if hmac.compare_digest(mac.hexdigest().upper(), session):
                return token
        return None


def single(values, name):
    found = values.get(name)
    return found[0] if found else None


class Handler(BaseHTTPRequestHandler):
    service = None

    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urlsplit(self.path)
        if url.path == "/_requests":
            with self.service.lock:
                self.send_body(200, json.dumps(self.service.requests).encode())
            return
        if url.path not in ENDPOINTS or url.path == "/lutlogin.php":
            self.send_body(404, b"")
            return
        query = parse_qs(url.query, keep_blank_values=True, encoding="latin-1")
        record = {"method": "GET", "path": url.path, "query": url.query,
                  "params": {k: v[0] for k, v in query.items()},
                  "agent": self.headers.get("User-Agent", "")}
        if url.path == "/lutload.php":
            subject = single(query, "id") or ""
            kind = "preset" if single(query, "preset") == "1" else "lut"
        else:
            subject = single(query, "folder") or ""
            kind = "browse" if url.path == "/lutbrowse.php" else "icon"
        token = self.service.token_of(single(query, "session") or "", subject)
        record["signed"] = token is not None
        record["token"] = token
        with self.service.lock:
            self.service.requests.append(record)
        if token is None:
            self.send_body(403, b"")
            return
        self.answer(self.service.take_reply(kind, subject))

    def do_POST(self):
        url = urlsplit(self.path)
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if url.path == "/_setup":
            self.service.setup(json.loads(body))
            self.send_body(200, b"ok")
            return
        if url.path != "/lutlogin.php":
            self.send_body(404, b"")
            return
        raw = body.decode("latin-1")
        form = parse_qs(raw, keep_blank_values=True, encoding="latin-1")
        email = single(form, "email") or ""
        record = {"method": "POST", "path": url.path, "body": raw,
                  "params": {k: v[0] for k, v in form.items()},
                  "agent": self.headers.get("User-Agent", "")}
        with self.service.lock:
            self.service.requests.append(record)
        reply = self.service.take_reply("login", email)
        self.service.learn_token(self.reply_bytes(reply).decode("latin-1"))
        self.answer(reply)

    @staticmethod
    def reply_bytes(reply):
        if "body_hex" in reply:
            return bytes.fromhex(reply["body_hex"])
        if "size" in reply:
            return bytes(reply["size"])
        return reply.get("body", "").encode("latin-1")

    def answer(self, reply):
        if reply.get("drop"):
            self.close_connection = True
            return
        body = self.reply_bytes(reply)
        self.send_response(reply.get("status", 200))
        if not reply.get("stream"):
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.close_connection = True

    def send_body(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def make_certificate(folder):
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", folder + "/key.pem", "-out", folder + "/cert.pem"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def exit_at_end_of_input():
    sys.stdin.buffer.read()
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--key", required=True)
    parser.add_argument("--guest-token", required=True)
    parser.add_argument("--tls")
    parser.add_argument("--until-stdin-closes", action="store_true",
                        help="exit once standard input ends: the test process that holds it is gone")
    args = parser.parse_args()
    if args.until_stdin_closes:
        threading.Thread(target=exit_at_end_of_input, daemon=True).start()

    Handler.service = Service(args.key, args.guest_token)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.tls:
        make_certificate(args.tls)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls + "/cert.pem", args.tls + "/key.pem")
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
