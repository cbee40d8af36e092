#!/usr/bin/python3
"""Reads a message stored by smtpserver.py with Python's own e-mail parser and writes what a
test compares: out/summary.json (envelope, header fields, text body, attachment names) and each
attachment as out/<index>.bin."""
import base64
import email
import email.policy
import json
import os
import sys


def main():
    record_path, out = sys.argv[1], sys.argv[2]
    with open(record_path) as f:
        record = json.load(f)
    raw = base64.b64decode(record["data"])
    message = email.message_from_bytes(raw, policy=email.policy.default)
    summary = {
        "mail_from": record["mail_from"],
        "rcpt_tos": record["rcpt_tos"],
        "tls": record["tls"],
        "login": record["login"],
        "from": [[a.display_name, a.addr_spec] for a in message["From"].addresses] if message["From"] else [],
        "to": [[a.display_name, a.addr_spec] for a in message["To"].addresses] if message["To"] else [],
        "subject": str(message["Subject"]),
        "defects": [str(d) for d in message.defects],
        "body": "",
        "attachments": [],
        "longest_line": max(len(line) for line in raw.split(b"\r\n")),
    }
    body = message.get_body(preferencelist=("plain",))
    if body is not None:
        summary["body"] = body.get_content()
    for index, part in enumerate(message.iter_attachments()):
        path = os.path.join(out, "%d.bin" % index)
        with open(path, "wb") as f:
            f.write(part.get_payload(decode=True))
        summary["attachments"].append({"filename": part.get_filename(), "type": part.get_content_type(), "path": path})
    with open(os.path.join(out, "summary.json"), "w") as f:
        json.dump(summary, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
