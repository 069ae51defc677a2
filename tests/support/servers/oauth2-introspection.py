"""Token introspection endpoint for the test Dovecot's oauth2 passdb.

Dovecot POSTs "token=<token>"; the answer names the user a known token belongs to, or says the token
is not active. Usage: oauth2-introspection.py PORT_FILE TOKEN=USER [TOKEN=USER ...]
The port it listens on (127.0.0.1, chosen by the system) is written to PORT_FILE once it is ready.
"""
import json
import os
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, HTTPServer


class Introspection(BaseHTTPRequestHandler):
    users_by_token = {}

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        form = urllib.parse.parse_qs(self.rfile.read(length).decode("utf-8", "replace"))
        token = form.get("token", [""])[0]
        user = self.users_by_token.get(token)
        answer = {"active": True, "username": user} if user else {"active": False}
        body = json.dumps(answer).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def main():
    port_file = sys.argv[1]
    Introspection.users_by_token = dict(pair.split("=", 1) for pair in sys.argv[2:])
    server = HTTPServer(("127.0.0.1", 0), Introspection)
    with open(port_file + ".tmp", "w") as out:
        out.write(str(server.server_address[1]))
    os.rename(port_file + ".tmp", port_file)
    server.serve_forever()


main()
