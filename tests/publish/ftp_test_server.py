# SPDX-License-Identifier: GPL-3.0-or-later
"""An FTP server for the publishing tests: pyftpdlib on 127.0.0.1, serving one
folder to one user with write access, with the faults the tests need.

  ftp_test_server.py --root DIR --user NAME --password PASS
      [--port N]               listen on this port rather than on a free one
      [--cert PEM --key PEM]   explicit TLS (AUTH TLS) with this certificate
      [--die-after N]          the whole server dies once an upload passed N bytes
      [--drop-after N]         the data connection of an upload is closed after N bytes
      [--read-limit N]         uploads are read at N bytes a second at most
      [--refuse-rename]        RNFR/RNTO are answered 550
      [--no-rename-over]       RNTO onto an existing file is answered 550, as IIS does
      [--refuse-epsv]          EPSV is answered 500, as by servers behind old firewalls

Prints "starting FTP server on 127.0.0.1:PORT" once it listens, and
"command NAME" for every command it receives, without its argument.
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--die-after", type=int, default=0)
    parser.add_argument("--drop-after", type=int, default=0)
    parser.add_argument("--read-limit", type=int, default=0)
    parser.add_argument("--refuse-rename", action="store_true")
    parser.add_argument("--no-rename-over", action="store_true")
    parser.add_argument("--refuse-epsv", action="store_true")
    args = parser.parse_args()

    command_base = FTPHandler
    data_bases = [DTPHandler]
    if args.cert:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        command_base = TLS_FTPHandler
        data_bases = [TLS_DTPHandler]
    if args.read_limit:
        data_bases.insert(0, ThrottledDTPHandler)

    class DataHandler(*data_bases):
        if args.read_limit:
            read_limit = args.read_limit

        def readable(self):
            # libcurl starts TLS on a data connection before it sends the
            # command that uses it; pyftpdlib would take the early handshake
            # for a client that went away and close the connection.
            if getattr(self, "_ssl_accepting", False):
                return True
            return super().readable()

        if args.die_after or args.drop_after:

            def handle_read(self):
                super().handle_read()
                received = self.tot_bytes_received
                if args.die_after and received >= args.die_after:
                    os._exit(3)
                if args.drop_after and received >= args.drop_after:
                    self.close()

            # DTPHandler reads through this alias of its own handle_read.
            handle_read_event = handle_read

    if args.cert and (args.die_after or args.drop_after):
        parser.error("the faults of an upload are not made over TLS")

    class CommandHandler(command_base):
        dtp_handler = DataHandler

        def pre_process_command(self, line, cmd, arg):
            print("command %s" % cmd, flush=True)
            return super().pre_process_command(line, cmd, arg)

        def ftp_EPSV(self, line):
            if args.refuse_epsv:
                self.respond("500 EPSV not understood.")
                return
            return super().ftp_EPSV(line)

        def ftp_RNFR(self, path):
            if args.refuse_rename:
                self.respond("550 Renaming is not allowed here.")
                return
            return super().ftp_RNFR(path)

        def ftp_RNTO(self, path):
            if args.no_rename_over and os.path.exists(path):
                self._rnfr = None
                self.respond("550 Cannot create a file when that file already exists.")
                return
            return super().ftp_RNTO(path)

    if args.cert:
        CommandHandler.certfile = args.cert
        CommandHandler.keyfile = args.key

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    CommandHandler.authorizer = authorizer
    CommandHandler.passive_ports = None
    server = FTPServer(("127.0.0.1", args.port), CommandHandler)
    print("starting FTP server on 127.0.0.1:%d" % server.address[1], flush=True)
    sys.stdout.flush()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
