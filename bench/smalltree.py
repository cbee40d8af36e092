"""Writes the benchmarks' tree of small files: ROOT FILES DIRS.

File i lies in directory d<i mod DIRS>, holds its own number repeated, and has fixed stamps,
so every run of every benchmark compares the same bytes.
"""
import os
import sys

root, files, dirs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for d in range(dirs):
    os.makedirs(os.path.join(root, "d%04d" % d), exist_ok=True)
for i in range(files):
    path = os.path.join(root, "d%04d" % (i % dirs), "f%06d.txt" % i)
    with open(path, "wb") as f:
        f.write((b"file %d " % i) * (1 + i % 40))
    os.utime(path, (1700000000 + i, 1700000000 + i))
