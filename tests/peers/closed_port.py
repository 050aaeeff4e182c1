#!/usr/bin/env python3
"""Holds a port on 127.0.0.1 on which nothing listens.

The socket is bound but never listens, so a connection to the port is refused
at once, and no other program can take the port while this one holds it. Its
first line of output is the port; it stops by itself after --lifetime seconds.
"""
import argparse
import socket
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lifetime", type=float, default=7200)
    args = parser.parse_args()
    held = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    held.bind(("127.0.0.1", 0))
    print(held.getsockname()[1], flush=True)
    time.sleep(args.lifetime)


if __name__ == "__main__":
    main()
