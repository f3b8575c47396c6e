#!/usr/bin/env python3
"""Tests of scan_copy_callees.py on small trees of its own."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'scan_copy_callees.py')


def heading(body, columns):
    return (f'// The copies of {body}, one row each: section, guest address, {columns}.\n'
            '// Written by tools/copy_tables/make_copy_tables.py from the address lists of the\n'
            '// game\'s code, then reviewed.\n#ifdef COPY_ROW\n')


# A root whose rows name a constant's address and two handlers; its handler family has
# copies in both rooms; one row of the root calls into another section's copy.
ROOT = heading('WalkerAI_Main', 'jump table, walker_ai_step, state-2 handler (guest address)') + (
    'COPY_ROW(400, 0x80240100, 0x80243000, 0x80240200, 0x80240300)  // room a\n'
    'COPY_ROW(401, 0x80240100, 0x80243000, 0x80240200, 0x80240400)  // room b\n#endif\n')
STEP = heading('walker_ai_step', 'speed factor') + (
    'COPY_ROW(400, 0x80240200, 0x80243008)\nCOPY_ROW(401, 0x80240200, 0x80243008)\n#endif\n')
SYMBOLS = ('section\taddress\tname\tkind\towner\tdeclared\tprototype\n'
           '400\t0x80240300\twalker_a_capture\tfunction\tx\ta.cpp:1\t\n'
           '401\t0x80240300\twalker_b_capture\tfunction\tx\tb.cpp:1\t\n')


class Tree:
    def __init__(self, files, symbols=SYMBOLS, known=''):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        for path, text in files.items():
            full = os.path.join(self.root, 'guest/common/data/copies', path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w', encoding='utf-8') as f:
                f.write(text)
        self.symbols = os.path.join(self.root, 'guest_symbols.tsv')
        with open(self.symbols, 'w', encoding='utf-8') as f:
            f.write(symbols)
        self.known = os.path.join(self.root, 'known.txt')
        with open(self.known, 'w', encoding='utf-8') as f:
            f.write(known)

    def run(self):
        return subprocess.run([sys.executable, SCRIPT, '--root', self.root, '--symbols', self.symbols, '--known',
                               self.known], capture_output=True, text=True)


class Scan(unittest.TestCase):
    def tree(self, **kwargs):
        tree = Tree({'WalkerAI_Main.inc': ROOT, 'walker_ai_step.inc': STEP}, **kwargs)
        self.addCleanup(tree.folder.cleanup)
        return tree

    def test_an_unregistered_call_fails_naming_the_row_and_its_column(self):
        result = self.tree().run()
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn('WalkerAI_Main.inc: the copy at 0x80240100 in section 401 calls its state-2 handler (guest '
                      'address) at 0x80240400, where nothing is registered in section 401', result.stderr)
        # One fault: the handler copies and the registered function resolve, and the jump
        # table and the speed factor are not calls.
        self.assertEqual(result.stderr.count('error:'), 1, result.stderr)

    def test_a_function_of_another_section_does_not_serve(self):
        symbols = SYMBOLS.replace('401\t0x80240300', '401\t0x80240400').replace('400\t0x80240300', '402\t0x80240300')
        result = self.tree(symbols=symbols).run()
        self.assertEqual(result.returncode, 1)
        self.assertIn('section 400 calls its state-2 handler (guest address) at 0x80240300', result.stderr)

    def test_a_listed_call_passes_and_a_listed_one_that_resolves_fails(self):
        known = '# room b\'s capture is to come\n401 0x80240100 WalkerAI_Main 2 0x80240400  # walker_b_capture\n'
        result = self.tree(known=known).run()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('1 unresolved', result.stdout)
        symbols = SYMBOLS + '401\t0x80240400\twalker_b_capture\tfunction\tx\tb.cpp:2\t\n'
        result = self.tree(symbols=symbols, known=known).run()
        self.assertEqual(result.returncode, 1)
        self.assertIn('known.txt:2: WalkerAI_Main\'s copy at 0x80240100 in section 401 reaches 0x80240400 now: '
                      'delete the line', result.stderr)

    def test_a_value_named_as_data_is_no_call(self):
        symbols = SYMBOLS + '401\t0x80240400\tkWalkerTable\tdata\tx\tb.cpp:3\t\n'
        result = self.tree(symbols=symbols).run()
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_malformed_known_line_is_refused(self):
        result = self.tree(known='401 0x80240100 WalkerAI_Main\n').run()
        self.assertEqual(result.returncode, 1)
        self.assertIn('known.txt:1: a line is', result.stderr)


if __name__ == '__main__':
    unittest.main()
