#!/usr/bin/env python3
"""Tests of build_times.py on Ninja logs of its own."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'build_times.py')
HEADER = '# ninja log v5\n'


def run(log, *arguments):
    """The script's exit status, standard output and standard error on a folder holding `log`."""
    with tempfile.TemporaryDirectory() as folder:
        if log is not None:
            with open(os.path.join(folder, '.ninja_log'), 'w') as stream:
                stream.write(log)
        done = subprocess.run([sys.executable, SCRIPT, folder, *arguments], capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr


def step(start, end, output, command_hash):
    return f'{start}\t{end}\t0\t{output}\t{command_hash}\n'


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

    def test_bad_input_is_refused_with_a_reason(self):
        cases = [
            (None, [], 'cannot read'),
            ('', [], 'is not a Ninja log'),
            ('some text\n', [], 'is not a Ninja log'),
            (HEADER + '1\t2\tx.o\n', [], ':2: expected five tab-separated fields'),
            (HEADER + 'one\t2\t0\tx.o\th\n', [], ':2: the start and end times are not numbers'),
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
