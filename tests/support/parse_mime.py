"""Reads one message with Python's email package (policy.default) and prints what a reader sees as JSON:
the top-level headers (decoded), the plain-text and HTML bodies, and every attachment or inline part
with its file name, type, content id, disposition and bytes (base64). Bodies keep their line ends.

Usage: /usr/bin/python3 parse_mime.py MESSAGE_FILE
"""

import base64
import json
import sys
from email import policy
from email.parser import BytesParser


def main():
    with open(sys.argv[1], "rb") as source:
        message = BytesParser(policy=policy.default).parse(source)
    text = message.get_body(preferencelist=("plain",))
    html = message.get_body(preferencelist=("html",))
    parts = []
    for part in message.walk():
        if part.is_multipart() or part in (text, html):
            continue
        parts.append({
            "filename": part.get_filename(),
            "contentType": part.get_content_type(),
            "contentID": part.get("Content-ID"),
            "disposition": part.get_content_disposition(),
            "data": base64.b64encode(part.get_payload(decode=True)).decode("ascii"),
        })
    result = {
        "headers": {name: str(value) for name, value in message.items()},
        "headerNames": list(message.keys()),
        "defects": [str(defect) for defect in message.defects],
        "text": text.get_content() if text is not None else None,
        "html": html.get_content() if html is not None else None,
        "parts": parts,
    }
    json.dump(result, sys.stdout)


if __name__ == "__main__":
    main()
