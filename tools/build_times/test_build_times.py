#!/usr/bin/env python3
"""Tests of build_times.py on Ninja logs of its own."""

import datetime
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'build_times.py')
HEADER = '# ninja log v5\n'


def run(log, *arguments, junit=None, junit_written=None, stamp_written=None):
    """The script's exit status, standard output and standard error on a folder holding `log`
    (and `junit` as tests.xml, written at `junit_written` seconds since the epoch, and the
    guest-call generator's stamp, written at `stamp_written`)."""
    with tempfile.TemporaryDirectory() as folder:
        if log is not None:
            with open(os.path.join(folder, '.ninja_log'), 'w') as stream:
                stream.write(log)
        if stamp_written is not None:
            stamp = os.path.join(folder, 'guest_calls', 'guest_calls.stamp')
            os.makedirs(os.path.dirname(stamp))
            open(stamp, 'w').close()
            os.utime(stamp, (stamp_written, stamp_written))
        if junit is not None:
            path = os.path.join(folder, 'tests.xml')
            with open(path, 'w') as stream:
                stream.write(junit)
            if junit_written is not None:
                os.utime(path, (junit_written, junit_written))
            arguments = [argument.replace('JUNIT', path) for argument in arguments]
        done = subprocess.run([sys.executable, SCRIPT, folder, *arguments], capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr


def step(start, end, output, command_hash, written=0):
    """A log line; `written` is the output's time in seconds since the epoch (Ninja records nanoseconds)."""
    return f'{start}\t{end}\t{written * 1_000_000_000}\t{output}\t{command_hash}\n'


def junit(cases, timestamp='2026-12-31T10:00:00'):
    """ctest's JUnit XML of (name, seconds, status) cases."""
    rows = ''.join(f'<testcase name="{name}" classname="{name}" time="{seconds}" status="{status}">'
                   + ('<failure message=""/>' if status == 'fail' else '') + '</testcase>\n'
                   for name, seconds, status in cases)
    return f'<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="(empty)" tests="{len(cases)}" ' \
           f'time="0" timestamp="{timestamp}">\n{rows}</testsuite>\n'


def epoch(stamp):
    """Seconds since the epoch of a local time as ctest writes it."""
    return datetime.datetime.fromisoformat(stamp).timestamp()


# Two objects of one target, an object of another, a link, and a generator whose one
# step wrote three headers (recorded once per output, with the same times and hash).
LOG = HEADER + ''.join([
    step(0, 1500, 'a/CMakeFiles/alpha.dir/src/one.cpp.o', 'h1'),
    step(0, 2500, 'a/CMakeFiles/alpha.dir/src/two.cpp.o', 'h2'),
    step(100, 400, 'b/CMakeFiles/beta_tests.dir/tests/b_test.cpp.o', 'h3'),
    step(2500, 3000, 'a/libalpha.a', 'h4'),
    step(0, 8000, 'gen/calls/one.h', 'h5'),
    step(0, 8000, 'gen/calls/two.h', 'h5'),
    step(0, 8000, 'gen/calls/three.h', 'h5'),
])


class BuildTimes(unittest.TestCase):
    def test_sums_per_target_count_each_step_once(self):
        status, out, _ = run(LOG)
        self.assertEqual(status, 0)
        lines = out.splitlines()
        # The generator's one step first (8 s, not 24), then alpha's two objects.
        self.assertEqual(lines[0].split(), ['8.0', 's', 'gen/calls/one.h'])
        self.assertEqual(lines[1].split(), ['4.0', 's', 'alpha'])
        self.assertIn('0.5 s  a/libalpha.a', out)
        self.assertIn('0.3 s  beta_tests', out)
        self.assertEqual(lines[-1].split(), ['12.8', 's', 'in', 'all,', '5', 'steps'])

    def test_a_rebuilt_output_counts_with_its_last_step(self):
        log = LOG + step(5000, 5200, 'a/CMakeFiles/alpha.dir/src/one.cpp.o', 'h6')
        _, out, _ = run(log, '--match', r'alpha\.dir/')
        self.assertEqual(out.strip(), r'2.7 s in 2 steps matching alpha\.dir/')

    def test_match_sums_only_the_matching_outputs(self):
        cases = [
            (r'_tests\.dir/', '0.3 s in 1 steps'),
            (r'\.o$', '4.3 s in 3 steps'),
            ('nothing', '0.0 s in 0 steps'),
        ]
        for pattern, expected in cases:
            with self.subTest(pattern=pattern):
                status, out, _ = run(LOG, '--match', pattern)
                self.assertEqual(status, 0)
                self.assertTrue(out.startswith(expected), out)

    def test_since_counts_only_the_steps_written_from_then(self):
        # An earlier run wrote alpha's objects at 1000; the run from 2000 on rebuilt one of
        # them and wrote beta's object.
        log = HEADER + ''.join([
            step(0, 1500, 'a/CMakeFiles/alpha.dir/src/one.cpp.o', 'h1', written=1000),
            step(0, 2500, 'a/CMakeFiles/alpha.dir/src/two.cpp.o', 'h2', written=1000),
            step(100, 400, 'b/CMakeFiles/beta_tests.dir/tests/b_test.cpp.o', 'h3', written=2010),
            step(0, 700, 'a/CMakeFiles/alpha.dir/src/one.cpp.o', 'h6', written=2003),
        ])
        _, out, _ = run(log, '--since', '2000')
        self.assertEqual(out.splitlines(), ['      0.7 s  alpha', '      0.3 s  beta_tests', '      1.0 s  in all, 2 steps'])
        _, out, _ = run(log, '--since', '2000', '--match', r'alpha\.dir/')
        self.assertTrue(out.startswith('0.7 s in 1 steps'), out)

    def test_stage_reports_the_build_since_its_start_and_the_tests_run(self):
        started = 5000
        log = HEADER + ''.join([
            step(0, 9000, 'old/CMakeFiles/old.dir/x.cpp.o', 'h0', written=started - 60),
            step(0, 1500, 'a/CMakeFiles/alpha.dir/src/one.cpp.o', 'h1', written=started + 2),
            step(0, 2500, 'a/CMakeFiles/alpha.dir/src/two.cpp.o', 'h2', written=started + 3),
            step(100, 400, 'b/CMakeFiles/beta_tests.dir/tests/b_test.cpp.o', 'h3', written=started + 1),
            step(2500, 3000, 'a/libalpha.a', 'h4', written=started + 40),
        ])
        stamp = '2026-12-31T10:00:00'
        cases = [('Fast.one', 0.25, 'run'), ('Slow.one', 12.5, 'run'), ('Broken.one', 30.0, 'fail'),
                 ('Edge.ten', 10.0, 'run'), ('Off.one', 0, 'disabled')]
        status, out, _ = run(log, '--stage', 'release', '--since', str(started), '--junit', 'JUNIT',
                             junit=junit(cases, stamp), junit_written=epoch(stamp) + 75)
        self.assertEqual(status, 0)
        self.assertEqual(out.splitlines(), [
            'release   build     40 s  (5 s in 4 steps; guest calls not run; alpha 4 s, a/libalpha.a 0 s, '
            'beta_tests 0 s)',
            'release   tests     75 s  (53 s in 5 tests, 1 failed; 2 over 10 s)',
            '                  30.0 s  Broken.one',
            '                  12.5 s  Slow.one',
        ])
        _, out, _ = run(log, '--stage', 'tsan', '--since', str(started + 100))
        self.assertEqual(out.strip(), 'tsan      build      0 s  (nothing built)')

    def test_stage_reports_the_guest_call_generators_step(self):
        # The generator's one step writes the typed calls' headers and its stamp (recorded
        # once per output, the stamp not first, with the time of its newest input, as Ninja
        # records a step that left some outputs as they were); its stamp says when it ran.
        started = 5000
        generator = [step(0, 4200, f'guest_calls/{output}', 'g1', written=started - 30)
                     for output in ('calls/alpha.h', 'marked/alpha/alpha.h', 'guest_calls.stamp', 'guest_symbols.tsv')]
        log = HEADER + ''.join([
            step(0, 9000, 'guest_calls/guest_calls.stamp', 'g0', written=started - 60),
            *generator,
            step(4200, 6200, 'a/CMakeFiles/alpha.dir/src/one.cpp.o', 'h1', written=started + 8),
        ])
        status, out, _ = run(log, '--stage', 'release', '--since', str(started), stamp_written=started + 4)
        self.assertEqual(status, 0)
        self.assertEqual(out.strip(), 'release   build      8 s  (6 s in 2 steps; guest calls 4.2 s; '
                                      'guest_calls/guest_calls.stamp 4 s, alpha 2 s)')
        # A run before the stage, or none at all, is not the stage's.
        for stamp in (started - 20, None):
            _, out, _ = run(log, '--stage', 'release', '--since', str(started), stamp_written=stamp)
            self.assertIn('(2 s in 1 steps; guest calls not run; alpha 2 s)', out)

    def test_a_bad_test_report_is_refused_with_a_reason(self):
        cases = [
            ('<testsuite', 'is not JUnit XML'),
            ('<other/>', 'holds no testsuite'),
            ('<testsuite><testcase name="A.b" time="soon"/></testsuite>', 'the time of A.b is not a number'),
            ('<testsuite timestamp="yesterday"></testsuite>', 'the timestamp yesterday is not a time'),
        ]
        for text, reason in cases:
            with self.subTest(reason=reason):
                status, out, err = run(LOG, '--stage', 'x', '--junit', 'JUNIT', junit=text)
                self.assertNotEqual(status, 0)
                self.assertIn(reason, err)
        status, _, err = run(LOG, '--junit', 'JUNIT', junit=junit([]))
        self.assertNotEqual(status, 0)
        self.assertIn('--junit needs --stage', err)

    def test_bad_input_is_refused_with_a_reason(self):
        cases = [
            (None, [], 'cannot read'),
            ('', [], 'is not a Ninja log'),
            ('some text\n', [], 'is not a Ninja log'),
            (HEADER + '1\t2\tx.o\n', [], ':2: expected five tab-separated fields'),
            (HEADER + 'one\t2\t0\tx.o\th\n', [], ':2: the start and end times or the output\'s time are not numbers'),
            (LOG, ['--match', '('], '--match:'),
        ]
        for log, arguments, reason in cases:
            with self.subTest(reason=reason):
                status, out, err = run(log, *arguments)
                self.assertNotEqual(status, 0)
                self.assertEqual(out, '')
                self.assertIn(reason, err)


if __name__ == '__main__':
    unittest.main()
