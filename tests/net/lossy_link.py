#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A slow, lossy wire between two TUN devices, made in user space (no netem needed): every IP
packet read from one device is written to the other DELAY ms later, or dropped with
probability LOSS, each direction on its own seeded source. Both devices are made here and go
when this ends; the caller moves them into its namespaces once READY names them.

With --stubborn N, after every N TCP segments carrying data from A to B, the next one that
carries at most 8 bytes (a heartbeat) after a second and a half of nothing else from A is lost,
and so is every resending of it for six seconds: the seconds of nothing a long match on such a
link meets now and then while a player thinks, later segments waiting behind the lost one.

SIGUSR1 cuts the wire (every packet lost from then on), SIGUSR2 mends it.

Usage: lossy_link.py DEV_A DEV_B [--delay-ms N] [--loss PERCENT] [--seed S] [--stubborn N]
                     [--ready FILE]
SIGTERM or SIGINT end it; it prints each direction's packets, forwarded and dropped."""
import argparse
import collections
import fcntl
import os
import random
import select
import signal
import struct
import sys
import time

TUNSETIFF = 0x400454CA
IFF_TUN = 0x0001
IFF_NO_PI = 0x1000
MTU_READ = 65536


def open_tun(name):
    fd = os.open("/dev/net/tun", os.O_RDWR | os.O_NONBLOCK)
    fcntl.ioctl(fd, TUNSETIFF, struct.pack("16sH", name.encode(), IFF_TUN | IFF_NO_PI))
    return fd


STUBBORN_SECONDS = 6.0  # the segment and every resending of it lost this long
SMALL_PAYLOAD = 8
QUIET = 1.5  # seconds without data from A before the heartbeat


def tcp_segment(packet):
    """(sequence number, payload length) of an IPv4 TCP packet, or None."""
    if len(packet) < 20 or packet[0] >> 4 != 4 or packet[9] != 6:
        return None
    ihl = (packet[0] & 0x0F) * 4
    total = struct.unpack_from("!H", packet, 2)[0]
    if len(packet) < ihl + 20:
        return None
    seq = struct.unpack_from("!I", packet, ihl + 4)[0]
    offset = (packet[ihl + 12] >> 4) * 4
    return seq, total - ihl - offset


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("dev_a")
    parser.add_argument("dev_b")
    parser.add_argument("--delay-ms", type=float, default=400.0)
    parser.add_argument("--loss", type=float, default=10.0, help="percent, each direction")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--stubborn", type=int, default=0,
                        help="after every N segments from A to B, lose a heartbeat for six seconds")
    parser.add_argument("--ready", help="a file written once both devices exist")
    args = parser.parse_args()

    fds = [open_tun(args.dev_a), open_tun(args.dev_b)]
    delay = args.delay_ms / 1000.0
    loss = args.loss / 100.0
    # One source per direction, so that one side's traffic does not move the other's losses.
    sources = [random.Random(args.seed * 2 + 1), random.Random(args.seed * 2 + 2)]
    queues = [collections.deque(), collections.deque()]  # (due, packet) towards fds[i]
    counts = [[0, 0], [0, 0]]  # per direction (a->b, b->a): forwarded, dropped
    running = [True]
    cut = [False]
    stubborn = {"count": 0, "seq": None, "until": 0.0, "times": 0, "last": 0.0}

    def stop(*_):
        running[0] = False

    def set_cut(on):
        cut[0] = on

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    signal.signal(signal.SIGUSR1, lambda *_: set_cut(True))
    signal.signal(signal.SIGUSR2, lambda *_: set_cut(False))

    def stubbornly_lost(packet, now):
        """Whether this A-to-B packet is the stubborn loss or one of its resendings."""
        segment = tcp_segment(packet)
        if segment is None or segment[1] <= 0:
            return False
        seq, length = segment
        quiet = now - stubborn["last"] >= QUIET
        stubborn["last"] = now
        if stubborn["seq"] is not None:
            if now >= stubborn["until"]:
                stubborn["seq"] = None
            elif seq == stubborn["seq"]:
                return True
            else:
                return False
        stubborn["count"] += 1
        if stubborn["count"] > args.stubborn and length <= SMALL_PAYLOAD and quiet:
            stubborn.update(count=0, seq=seq, until=now + STUBBORN_SECONDS)
            stubborn["times"] += 1
            return True
        return False
    if args.ready:
        with open(args.ready, "w") as f:
            f.write("ready\n")

    while running[0]:
        now = time.monotonic()
        dues = [q[0][0] for q in queues if q]
        timeout = max(0.0, min(dues) - now) if dues else 0.5
        try:
            readable, _, _ = select.select(fds, [], [], min(timeout, 0.5))
        except InterruptedError:
            continue
        now = time.monotonic()
        for source_index, fd in enumerate(fds):
            if fd not in readable:
                continue
            target = 1 - source_index
            while True:
                try:
                    packet = os.read(fd, MTU_READ)
                except BlockingIOError:
                    break
                # Every packet draws from its direction's source, lost or not, so that the
                # other losses stay where the seed put them.
                lost = sources[source_index].random() < loss or cut[0]
                if args.stubborn and source_index == 0 and stubbornly_lost(packet, now):
                    lost = True
                if lost:
                    counts[source_index][1] += 1
                    continue
                counts[source_index][0] += 1
                queues[target].append((now + delay, packet))
        for target, queue in enumerate(queues):
            while queue and queue[0][0] <= now:
                try:
                    os.write(fds[target], queue.popleft()[1])
                except OSError:
                    pass  # the device is down or gone: the packet is lost
    for name, (sent, dropped) in zip(("a->b", "b->a"), counts):
        print(f"{name}: {sent} forwarded, {dropped} dropped", file=sys.stderr)
    if args.stubborn:
        print(f"a->b: {stubborn['times']} small segments lost for {STUBBORN_SECONDS:g} s",
              file=sys.stderr)


if __name__ == "__main__":
    main()
