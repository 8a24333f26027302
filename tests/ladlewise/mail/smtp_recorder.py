"""A local SMTP server for the mail tests: listens on 127.0.0.1 on a free port, prints "PORT <n>", then one
line "MAIL <json>" per mail it takes (envelope sender, recipients, the data in base64). Ends when its
standard input closes."""

import asyncio
import base64
import json
import sys

from aiosmtpd.smtp import SMTP


class Recorder:
    async def handle_DATA(self, server, session, envelope):
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "data": base64.b64encode(envelope.original_content or envelope.content).decode("ascii"),
        }
        print("MAIL " + json.dumps(record), flush=True)
        return "250 Message accepted for delivery"


async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(Recorder(), hostname="recorder.test", decode_data=False), "127.0.0.1", 0)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    await loop.run_in_executor(None, sys.stdin.read)
    server.close()


asyncio.run(main())
