#!/usr/bin/env python3
"""The player's end state of an attract run, as the program logs it and as a reference file holds it.

The program logs "Attract play end of <name> after <n> steps: <fields>" (and "Attract recorded end of
<name> after <n> steps: <fields>" when a recording stops), the fields separated by "; ", each a name and
its values: "map Yard; room 0 0; position 181.2500 160.0000; velocity 0.0000 0.0000; health 3 3;
Coins 0; ...". A reference file holds "steps <n>" and then one field per line. The EVENT "exit" takes
every "Level exit at step <n>: <fields>" line of the log instead (a recorded or replayed run at each
level's exit; NAME is not read), the fields of the k-th numbered "k.steps", "k.map", ...

  endstate.py write LOGFILE EVENT NAME OUT   the last such line of EVENT ("play" or "recorded") for NAME
                                             in the log, written as a reference file
  endstate.py check LOGFILE EVENT NAME REF   that line against the reference file: the steps, room,
                                             health, counters and equipment exact, position and velocity
                                             within 0.01; exit status 1 with the differences otherwise
"""
import re
import sys

TOLERANT = ("position", "velocity")
TOLERANCE = 0.01


def logged(logfile, event, name):
    """The fields of the last logged end of the run, as reference lines; None when there is none."""
    if event == "exit":
        return exits(logfile)
    pattern = re.compile(r"^[0-9.]*: Attract %s end of %s after (\d+) steps: (.*)$" % (event, re.escape(name)))
    found = None
    with open(logfile, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = pattern.match(line.rstrip("\r\n"))
            if match:
                found = ["steps " + match.group(1)] + match.group(2).split("; ")
    return found


def exits(logfile):
    """The fields of every logged level exit, numbered from 1; None when there is none."""
    pattern = re.compile(r"^[0-9.]*: Level exit at step (\d+): (.*)$")
    found = []
    count = 0
    with open(logfile, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = pattern.match(line.rstrip("\r\n"))
            if match:
                count += 1
                found += ["%d.%s" % (count, field) for field in ["steps " + match.group(1)] + match.group(2).split("; ")]
    return found or None


def fields(lines):
    """Name -> list of value words, in order; a repeated name is an error in the text."""
    out = {}
    for line in lines:
        words = line.split()
        if not words:
            continue
        if words[0] in out:
            raise ValueError("the field %s appears twice" % words[0])
        out[words[0]] = words[1:]
    return out


def differences(reference, actual):
    """Every difference between two sets of fields, as text."""
    found = []
    for name in sorted(set(reference) | set(actual)):
        want = reference.get(name)
        got = actual.get(name)
        if want is None or got is None:
            found.append("%s: %s expected, %s found" % (name, want, got))
        elif name.split(".")[-1] in TOLERANT:
            try:
                close = len(want) == len(got) and all(
                    abs(float(a) - float(b)) <= TOLERANCE for a, b in zip(want, got))
            except ValueError:
                close = False
            if not close:
                found.append("%s: %s expected (within %g), %s found" % (name, " ".join(want), TOLERANCE, " ".join(got)))
        elif want != got:
            found.append("%s: %s expected, %s found" % (name, " ".join(want), " ".join(got)))
    return found


def main(argv):
    if len(argv) != 6 or argv[1] not in ("write", "check"):
        sys.stderr.write(__doc__)
        return 2
    _, mode, logfile, event, name, path = argv
    lines = logged(logfile, event, name)
    if lines is None:
        sys.stderr.write("endstate: the log holds no %s end of %s\n" % (event, name))
        return 1
    if mode == "write":
        with open(path, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        return 0
    with open(path, encoding="utf-8") as ref:
        reference = fields(ref.read().splitlines())
    found = differences(reference, fields(lines))
    for line in found:
        sys.stderr.write("endstate: %s: %s\n" % (name, line))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
