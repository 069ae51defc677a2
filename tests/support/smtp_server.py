"""Throw-away SMTP submission server for the integration tests (aiosmtpd, loopback only).

Listens on up to four ports, all on 127.0.0.1:
  --port        STARTTLS; AUTH (PLAIN, LOGIN, XOAUTH2) is offered only after the upgrade
  --smtps-port  TLS from the first byte; the same mechanisms
  --login-port  STARTTLS; AUTH LOGIN and XOAUTH2 only, so that clients must fall back from PLAIN
  --plain-port  no TLS at all; AUTH allowed in the clear (for the plain-text security mode)
Every port requires authentication before MAIL. With --passwd-file, the users of that Dovecot
passwd-file ({PLAIN} passwords) sign in as well, read at each sign-in: a test's own Dovecot user can
then send and file its Sent copy with one account. Each accepted message is written to
DIR/NNNNN.json (envelope) and then DIR/NNNNN.eml (the bytes as received, dot-stuffing undone);
the .eml appears atomically, after its .json.

Fault injection: RCPT TO:<reject...> gives 550, RCPT TO:<tempfail...> gives 451, and
MAIL FROM:<slow@...> waits 3 s before answering.
Prints "smtp up" once every port listens.
"""

import argparse
import asyncio
import base64
import itertools
import json
import os
import signal
import socket
import ssl
import sys
import threading
import time
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

warnings.filterwarnings("ignore", message=".*Requiring AUTH while not requiring TLS.*")


class SubmissionHandler:
    def __init__(self, out_dir, users, oauth_tokens, passwd_file, deliver_host):
        self.out_dir = out_dir
        self.deliver_host = deliver_host
        self.users = users
        self.passwd_file = passwd_file
        self.oauth_tokens = oauth_tokens
        self.counter = itertools.count(1)
        self.lock = threading.Lock()

    def authenticate(self, server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        login = auth_data.login.decode("utf-8", "replace")
        password = auth_data.password.decode("utf-8", "replace")
        return AuthResult(success=self.password_of(login) == password, handled=False, auth_data=auth_data)

    def password_of(self, login):
        if login in self.users:
            return self.users[login]
        fields = self.passwd_entry(login)
        if fields and fields[1].startswith("{PLAIN}"):
            return fields[1].removeprefix("{PLAIN}")
        return None

    def passwd_entry(self, login):
        """The fields of LOGIN's line in the passwd-file (name:password:uid:gid::home::), or None."""
        if not self.passwd_file or not os.path.exists(self.passwd_file):
            return None
        with open(self.passwd_file, encoding="utf-8") as entries:
            for entry in entries:
                fields = entry.rstrip("\n").split(":")
                if len(fields) > 5 and fields[0] == login:
                    return fields
        return None

    def deliver(self, recipients, content):
        """Puts CONTENT into the Maildir of each recipient USER@deliver_host that the passwd-file knows."""
        if not self.deliver_host:
            return
        for recipient in recipients:
            user, _, host = recipient.rpartition("@")
            fields = self.passwd_entry(user) if host.lower() == self.deliver_host.lower() else None
            if not fields:
                continue
            maildir = os.path.join(fields[5], "Maildir")
            # Dovecot reads and moves the files as the user's uid, so what is made here is the user's.
            owner = (int(fields[2]), int(fields[3])) if os.geteuid() == 0 else None
            for path in (fields[5], maildir, *(os.path.join(maildir, sub) for sub in ("tmp", "new", "cur"))):
                if not os.path.isdir(path):
                    os.makedirs(path)
                    if owner:
                        os.chown(path, *owner)
            with self.lock:
                name = f"{time.time_ns()}.P{os.getpid()}Q{next(self.counter)}.{socket.gethostname()}"
            temporary = os.path.join(maildir, "tmp", name)
            with open(temporary, "wb") as out:
                out.write(content)
            if owner:
                os.chown(temporary, *owner)
            os.rename(temporary, os.path.join(maildir, "new", name))

    async def auth_XOAUTH2(self, server, args):
        if len(args) != 2:
            await server.push("501 5.5.2 XOAUTH2 needs its initial response")
            return AuthResult(success=False, handled=True)
        try:
            fields = base64.b64decode(args[1], validate=True).decode("utf-8").split("\x01")
        except (ValueError, UnicodeDecodeError):
            await server.push("501 5.5.2 Can't decode base64")
            return AuthResult(success=False, handled=True)
        values = dict(field.split("=", 1) for field in fields if "=" in field)
        user = values.get("user", "")
        token = values.get("auth", "").removeprefix("Bearer ")
        if user and self.oauth_tokens.get(user) == token:
            return AuthResult(success=True, auth_data=LoginPassword(user.encode(), b""))
        return AuthResult(success=False, handled=False, message="535 5.7.8 Username and token not accepted")

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        if address.startswith("slow@"):
            await asyncio.sleep(3)
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("reject"):
            return "550 5.1.1 Recipient address rejected: " + address
        if address.startswith("tempfail"):
            return "451 4.3.0 Temporary failure for " + address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            number = next(self.counter)
        stem = os.path.join(self.out_dir, f"{number:05d}")
        login = getattr(session.auth_data, "login", None)
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "auth_user": login.decode("utf-8", "replace") if isinstance(login, bytes) else login,
            "tls": session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None,
            "mail_options": envelope.mail_options,
        }
        # Delivered before its record appears, so a test that saw the record finds it in the Maildir.
        self.deliver(envelope.rcpt_tos, envelope.original_content)
        with open(stem + ".json", "w", encoding="utf-8") as out:
            json.dump(record, out)
        with open(stem + ".eml.tmp", "wb") as out:
            out.write(envelope.original_content)
        os.rename(stem + ".eml.tmp", stem + ".eml")
        return "250 2.0.0 Message accepted for delivery"


def parse_args():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--smtps-port", type=int, required=True)
    parser.add_argument("--login-port", type=int)
    parser.add_argument("--plain-port", type=int)
    parser.add_argument("--user", action="append", default=[], help="name:password")
    parser.add_argument("--oauth-token", action="append", default=[], help="name:token")
    parser.add_argument("--passwd-file", help="a Dovecot passwd-file whose users may sign in too")
    parser.add_argument("--deliver-host", help="deliver mail for USER@HOST into the passwd-file user's Maildir")
    return parser.parse_args()


def main():
    args = parse_args()
    os.makedirs(args.dir, exist_ok=True)
    users = dict(entry.split(":", 1) for entry in args.user)
    tokens = dict(entry.split(":", 1) for entry in args.oauth_token)
    handler = SubmissionHandler(args.dir, users, tokens, args.passwd_file, args.deliver_host)

    tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls_context.load_cert_chain(args.cert, args.key)

    common = dict(hostname="127.0.0.1", authenticator=handler.authenticate, auth_required=True)
    controllers = [
        Controller(handler, port=args.port, tls_context=tls_context, require_starttls=True, **common),
        Controller(handler, port=args.smtps_port, ssl_context=tls_context, auth_require_tls=False, **common),
    ]
    if args.login_port:
        controllers.append(Controller(handler, port=args.login_port, tls_context=tls_context,
                                      require_starttls=True, auth_exclude_mechanism=["PLAIN"], **common))
    if args.plain_port:
        controllers.append(Controller(handler, port=args.plain_port, auth_require_tls=False, **common))
    for controller in controllers:
        controller.start()
    print("smtp up", flush=True)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    stop.wait()
    for controller in controllers:
        controller.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
