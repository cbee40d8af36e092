#!/usr/bin/env python3
"""Runs a command and prints the peak of its anonymous resident memory (RssAnon) in KiB.

The maximum resident set size that /usr/bin/time reports counts the pages of the program and its
libraries too, and how many of those are resident moves by a few hundred KiB from one run of the
same command to the next (the kernel maps the neighbours of a touched page when they are in the
page cache, and the machine pages idle cache out). The anonymous memory is the program's heap,
stacks and buffers: what grows with the file pairs. Sampled every millisecond from
/proc/PID/status; the command's output is discarded.
usage: peakanon.py COMMAND [ARGS...]
"""
import subprocess
import sys
import time


def anon_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("RssAnon:"):
                return int(line.split()[1])
    return 0


def main():
    child = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0
    while child.poll() is None:
        try:
            peak = max(peak, anon_kib(child.pid))
        except (OSError, ValueError):
            pass  # the process ended between poll and read
        time.sleep(0.001)
    if child.returncode != 0:
        sys.exit(f"peakanon.py: the command failed with {child.returncode}")
    print(peak)


if __name__ == "__main__":
    main()
