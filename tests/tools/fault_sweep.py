#!/usr/bin/env python3
# By hand, not under ctest (about a minute): velto-conv -o with one failure injected
# (strace) at each occurrence of each system call of the replacement, for a plain
# target and one with a second hard link, with EIO, ENOSPC, EDQUOT, EROFS, EINTR and
# EMFILE. A run holds when it exits 0 with the new bytes and nothing beside them, or
# exits non-zero with the old bytes (or the new ones and the file left named in its
# message, or the old ones kept in a backup it names) and no file left unnamed.
#   tests/tools/fault_sweep.py build/tools/velto-conv [SCRATCH]
# Prints "runs N violations M" and the first violations.
import os, re, shutil, subprocess, sys, tempfile

conv = os.path.abspath(sys.argv[1])
base = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp(prefix="velto-sweep-")
OLD = b"old output\n" * 100
INPUT = b"\x93\xFA\x96\x7B\r\n" * 200
NEW = b"\xC6\xFC\xCB\xDC\n" * 200
calls = ["openat", "write", "fsync", "fchown", "fchmod", "linkat", "renameat", "unlinkat", "fstat", "newfstatat",
         "listxattr", "flistxattr", "fsetxattr", "close", "readlinkat", "ftruncate", "pwrite64", "pread64", "syncfs"]
errors = ["EIO", "ENOSPC", "EDQUOT", "EROFS", "EINTR", "EMFILE"]
def setup(kind):
    d = os.path.join(base, "sweep")
    shutil.rmtree(d, ignore_errors=True)
    os.makedirs(d)
    open(os.path.join(d, "in.txt"), "wb").write(INPUT)
    t = os.path.join(d, "out", "target.txt")
    os.makedirs(os.path.dirname(t))
    open(t, "wb").write(OLD)
    if kind == "hard":
        os.link(t, t + ".2")
    return d, t
def counts(kind):
    d, t = setup(kind)
    out = subprocess.run(["strace", "-f", "-c", "-o", d + "/c", conv, "--to", "unix", "-o", t, d + "/in.txt"], capture_output=True)
    c = {}
    for line in open(d + "/c"):
        m = re.match(r"\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?(\w+)$", line)
        if m: c[m.group(2)] = int(m.group(1))
    return c
runs = 0; bad = []
for kind in ["plain", "hard"]:
    c = counts(kind)
    for call in calls:
        for when in range(1, c.get(call, 0) + 1):
            for err in errors:
                d, t = setup(kind)
                r = subprocess.run(["strace", "-f", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                                    "inject=%s:error=%s:when=%d" % (call, err, when), conv, "--to", "unix", "-o", t, d + "/in.txt"],
                                   capture_output=True)
                runs += 1
                data = open(t, "rb").read() if os.path.exists(t) else None
                left = [n for n in os.listdir(os.path.dirname(t)) if n.startswith(".velto-")]
                reported = all(n in r.stderr.decode(errors="replace") for n in left)
                ok = (r.returncode == 0 and data == NEW and not left) or \
                     (r.returncode != 0 and (data == OLD or (data == NEW and left and reported) or b"old contents are in" in r.stderr) and (not left or reported))
                if not ok:
                    bad.append((kind, call, when, err, r.returncode, data[:12] if data else data, left, r.stderr[-200:]))
print("runs", runs, "violations", len(bad))
for b in bad[:20]: print(b)
