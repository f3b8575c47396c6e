#!/usr/bin/env python3
"""Sums the build steps' times that a Ninja build folder's .ninja_log records.

Each step counts once (a step with several outputs is recorded once per output, with
the same times and command hash), and a rebuilt output only with its last step. With
no pattern the steps are summed per target (the CMakeFiles/<target>.dir folder an
object is built in, or the output's own name for links and other steps); with --match
only the outputs matching a regular expression are summed. Times are wall seconds of each step, so a build run with few
jobs on an idle machine gives the closest measure of its CPU time.

  python3 tools/build_times/build_times.py build/release
  python3 tools/build_times/build_times.py build/release --match '/guest_.*_tests\\.dir/'
"""

import argparse
import re
import sys
from collections import defaultdict
from pathlib import Path


def read_steps(folder: Path) -> dict[str, float]:
    """The seconds of each step's last run, under the name of its first output."""
    log = folder / ".ninja_log"
    try:
        lines = log.read_text().splitlines()
    except OSError as error:
        raise SystemExit(f"cannot read {log}: {error.strerror}")
    if not lines or not lines[0].startswith("# ninja log v"):
        raise SystemExit(f"{log} is not a Ninja log")
    last: dict[str, tuple[int, int, str]] = {}
    for number, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != 5:
            raise SystemExit(f"{log}:{number}: expected five tab-separated fields")
        try:
            start, end = int(fields[0]), int(fields[1])
        except ValueError:
            raise SystemExit(f"{log}:{number}: the start and end times are not numbers")
        last[fields[3]] = (start, end, fields[4])
    steps: dict[str, float] = {}
    seen: set[tuple[int, int, str]] = set()
    for output, step in last.items():
        if step not in seen:
            seen.add(step)
            steps[output] = (step[1] - step[0]) / 1000.0
    return steps


def target_of(output: str) -> str:
    found = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    return found.group(1) if found else output


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=Path, help="the build folder")
    parser.add_argument("--match", help="sum only the outputs matching this regular expression")
    parser.add_argument("--top", type=int, default=25, help="targets listed (default 25)")
    args = parser.parse_args(argv)
    steps = read_steps(args.folder)
    if args.match:
        try:
            pattern = re.compile(args.match)
        except re.error as error:
            raise SystemExit(f"--match: {error}")
        chosen = [seconds for output, seconds in steps.items() if pattern.search(output)]
        print(f"{sum(chosen):.1f} s in {len(chosen)} steps matching {args.match}")
        return 0
    per_target: dict[str, float] = defaultdict(float)
    for output, seconds in steps.items():
        per_target[target_of(output)] += seconds
    ranked = sorted(per_target.items(), key=lambda item: -item[1])
    for target, seconds in ranked[: args.top]:
        print(f"{seconds:9.1f} s  {target}")
    print(f"{sum(steps.values()):9.1f} s  in all, {len(steps)} steps")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
