#!/usr/bin/env python3
"""Sums the build steps' times that a Ninja build folder's .ninja_log records.

Each step counts once (a step with several outputs is recorded once per output, with
the same times and command hash), and a rebuilt output only with its last step. With
no pattern the steps are summed per target (the CMakeFiles/<target>.dir folder an
object is built in, or the output's own name for links and other steps); with --match
only the outputs matching a regular expression are summed. Times are wall seconds of each step, so a build run with few
jobs on an idle machine gives the closest measure of its CPU time. --since counts only
the steps whose output was written at or after a time (seconds since the epoch): the
steps of one build run in a folder that an earlier run filled.

--stage NAME reports one stage of the test command: the build's steps since --since
(from that time to the last output written, their sum, the guest-call generator's step,
which every guest source waits for, and the costliest targets), and with --junit the
test run that ctest wrote as JUnit XML (from its start to the file's writing, the sum of
the tests' times, the failed ones and those over --slow seconds, longest first).

  python3 tools/build_times/build_times.py build/release
  python3 tools/build_times/build_times.py build/release --match '/guest_.*_tests\\.dir/'
  python3 tools/build_times/build_times.py build/release --stage release --since 1798700000 \\
      --junit build/release/Testing/tests.xml
"""

import argparse
import datetime
import re
import sys
import xml.etree.ElementTree as ElementTree
from collections import defaultdict
from pathlib import Path


# The output of the guest-call generator's step (tools/guest_calls), which runs before any
# guest source compiles.
GUEST_CALLS_STAMP = "guest_calls/guest_calls.stamp"


class Step:
    def __init__(self, seconds: float, written: float, outputs: list[str]):
        self.seconds = seconds  # how long the step ran
        self.written = written  # when its output was written, in seconds since the epoch
        self.outputs = outputs  # every output the step wrote


def read_steps(folder: Path) -> dict[str, Step]:
    """Each step's last run, under the name of its first output."""
    log = folder / ".ninja_log"
    try:
        lines = log.read_text().splitlines()
    except OSError as error:
        raise SystemExit(f"cannot read {log}: {error.strerror}")
    if not lines or not lines[0].startswith("# ninja log v"):
        raise SystemExit(f"{log} is not a Ninja log")
    last: dict[str, tuple[int, int, int, str]] = {}
    for number, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != 5:
            raise SystemExit(f"{log}:{number}: expected five tab-separated fields")
        try:
            start, end, written = int(fields[0]), int(fields[1]), int(fields[2])
        except ValueError:
            raise SystemExit(f"{log}:{number}: the start and end times or the output's time are not numbers")
        last[fields[3]] = (start, end, written, fields[4])
    steps: dict[str, Step] = {}
    first: dict[tuple[int, int, int, str], Step] = {}
    for output, step in last.items():
        if step in first:
            first[step].outputs.append(output)
            continue
        # Ninja records the output's modification time in nanoseconds.
        first[step] = steps[output] = Step((step[1] - step[0]) / 1000.0, step[2] / 1e9, [output])
    return steps


def target_of(output: str) -> str:
    found = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
    return found.group(1) if found else output


def per_target(steps: dict[str, Step]) -> list[tuple[str, float]]:
    sums: dict[str, float] = defaultdict(float)
    for output, step in steps.items():
        sums[target_of(output)] += step.seconds
    return sorted(sums.items(), key=lambda item: -item[1])


class TestRun:
    def __init__(self, path: Path):
        try:
            root = ElementTree.parse(path).getroot()
        except OSError as error:
            raise SystemExit(f"cannot read {path}: {error.strerror}")
        except ElementTree.ParseError as error:
            raise SystemExit(f"{path} is not JUnit XML: {error}")
        suite = root if root.tag == "testsuite" else root.find("testsuite")
        if suite is None:
            raise SystemExit(f"{path} holds no testsuite")
        self.times: dict[str, float] = {}
        self.failed: list[str] = []
        for case in suite.iter("testcase"):
            name = case.get("name", "")
            try:
                self.times[name] = float(case.get("time", "0"))
            except ValueError:
                raise SystemExit(f"{path}: the time of {name} is not a number")
            if case.get("status") == "fail" or case.find("failure") is not None:
                self.failed.append(name)
        # ctest stamps the suite with the run's start (local time); the file is written at its end.
        self.wall = None
        stamp = suite.get("timestamp")
        if stamp:
            try:
                started = datetime.datetime.fromisoformat(stamp).timestamp()
            except ValueError:
                raise SystemExit(f"{path}: the timestamp {stamp} is not a time")
            self.wall = max(0.0, path.stat().st_mtime - started)


def guest_calls_run(folder: Path, steps: dict[str, Step], since: float) -> tuple[str, Step] | None:
    """The guest-call generator's last step, if it ran at or after `since`. Ninja records a
    step that left an output as it was (the generator rewrites only the headers that
    change) with its newest input's time, not its own, so the stamp that the generator
    writes on every run tells when it ran."""
    for output, step in steps.items():
        if any(written.endswith(GUEST_CALLS_STAMP) for written in step.outputs):
            try:
                ran = (folder / GUEST_CALLS_STAMP).stat().st_mtime
            except OSError:
                return None
            return (output, step) if ran >= since else None
    return None


def report_stage(name: str, folder: Path, steps: dict[str, Step], since: float, junit: Path | None, slow: float,
                 top: int) -> list[str]:
    lines = []
    built = {output: step for output, step in steps.items() if step.written >= since}
    generator = guest_calls_run(folder, steps, since)
    if generator is not None:
        built[generator[0]] = generator[1]
    if built:
        wall = max(step.written for step in built.values()) - since
        costliest = ", ".join(f"{target} {seconds:.0f} s" for target, seconds in per_target(built)[:top])
        total = sum(step.seconds for step in built.values())
        guest_calls = f"guest calls {generator[1].seconds:.1f} s" if generator else "guest calls not run"
        lines.append(f"{name:<9} build {wall:6.0f} s  ({total:.0f} s in {len(built)} steps; {guest_calls}; "
                     f"{costliest})")
    else:
        lines.append(f"{name:<9} build      0 s  (nothing built)")
    if junit is not None:
        run = TestRun(junit)
        wall = f"{run.wall:6.0f} s" if run.wall is not None else "     ? s"
        text = f"{name:<9} tests {wall}  ({sum(run.times.values()):.0f} s in {len(run.times)} tests"
        if run.failed:
            text += f", {len(run.failed)} failed"
        long = sorted(((seconds, test) for test, seconds in run.times.items() if seconds > slow), reverse=True)
        text += f"; {len(long)} over {slow:g} s)"
        lines.append(text)
        lines.extend(f"{'':<16}{seconds:6.1f} s  {test}" for seconds, test in long)
    return lines


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", type=Path, help="the build folder")
    parser.add_argument("--match", help="sum only the outputs matching this regular expression")
    parser.add_argument("--top", type=int, help="targets listed (default 25; 3 with --stage)")
    parser.add_argument("--since", type=float, default=0.0,
                        help="only the steps whose output was written at or after this time (seconds since the epoch)")
    parser.add_argument("--stage", help="report the build since --since, and the tests of --junit, as this stage")
    parser.add_argument("--junit", type=Path, help="with --stage: ctest's JUnit XML of the stage's test run")
    parser.add_argument("--slow", type=float, default=10.0, help="with --junit: list the tests over this many seconds")
    args = parser.parse_args(argv)
    if args.junit is not None and not args.stage:
        parser.error("--junit needs --stage")
    steps = read_steps(args.folder)
    if args.stage:
        if args.match:
            parser.error("--stage and --match do not go together")
        top = 3 if args.top is None else args.top
        print("\n".join(report_stage(args.stage, args.folder, steps, args.since, args.junit, args.slow, top)))
        return 0
    steps = {output: step for output, step in steps.items() if step.written >= args.since}
    if args.match:
        try:
            pattern = re.compile(args.match)
        except re.error as error:
            raise SystemExit(f"--match: {error}")
        chosen = [step.seconds for output, step in steps.items() if pattern.search(output)]
        print(f"{sum(chosen):.1f} s in {len(chosen)} steps matching {args.match}")
        return 0
    for target, seconds in per_target(steps)[: 25 if args.top is None else args.top]:
        print(f"{seconds:9.1f} s  {target}")
    print(f"{sum(step.seconds for step in steps.values()):9.1f} s  in all, {len(steps)} steps")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
