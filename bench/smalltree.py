"""Writes the benchmarks' tree of small files: ROOT FILES DIRS [CHAIN].

File i lies in directory d<i mod DIRS>, holds its own number repeated, and has fixed stamps,
so every run of every benchmark compares the same bytes. CHAIN (default 0) adds one chain of
that many nested directories, deep/l001/l002/..., with one file in each.
"""
import os
import sys

root, files, dirs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
chain = int(sys.argv[4]) if len(sys.argv) > 4 else 0
for d in range(dirs):
    os.makedirs(os.path.join(root, "d%04d" % d), exist_ok=True)
for i in range(files):
    path = os.path.join(root, "d%04d" % (i % dirs), "f%06d.txt" % i)
    with open(path, "wb") as f:
        f.write((b"file %d " % i) * (1 + i % 40))
    os.utime(path, (1700000000 + i, 1700000000 + i))
path = os.path.join(root, "deep")
for level in range(1, chain + 1):
    path = os.path.join(path, "l%03d" % level)
    os.makedirs(path, exist_ok=True)
    name = os.path.join(path, "c%03d.txt" % level)
    with open(name, "wb") as f:
        f.write(b"level %d " % level)
    os.utime(name, (1700000000 + level, 1700000000 + level))
