#!/usr/bin/env python3
"""Tests of scan_text_functions.py on small trees and address lists of its own."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'scan_text_functions.py')

SECTIONS = ('SECTION_ROW(  0, kMain,          0x00001000, 0x00001000, 0x80025C00, 0,       kNone, "")\n'
            'SECTION_ROW(  1, kResident,      0x00002000, 0x00001000, 0x800DC500, kNoIndex, kNone, "")\n'
            'SECTION_ROW(  8, kBattle,        0x00003000, 0x00060000, 0x8023E000, kNoIndex, kNone, "")\n'
            'SECTION_ROW(300, kRoom,          kUnknown,  kUnknown,  0x80240000, kNoIndex, kRoomTable, "")\n'
            'SECTION_ROW(301, kRoom,          kUnknown,  kUnknown,  0x80240000, kNoIndex, kRoomTable, "")\n'
            'SECTION_ROW(302, kRoom,          kUnknown,  kUnknown,  0x80240000, kNoIndex, kRoomTable, "")\n')
SYMBOLS = ('section\taddress\tname\tkind\towner\tdeclared\tprototype\ttype\n'
           '0\t0x80025C00\tboot_entry\tfunction\tboot\tb.cpp:1\t\t\n'
           '0\t0x80025D00\tscratch_words\tdata\tboot\tb.h:1\t\tGlobal\n'
           '8\t0x80250000\tbtl_cam_unlock\tfunction\tbattle\tc.cpp:1\t\t\n'
           '301\t0x80240100\tabc_02_Spin\tscript_native\trooms\tr.cpp:1\t\t\n'
           '302\t0x80240400\tspin_helper\tfunction\trooms\tr.cpp:2\t\t\n'
           '-\t0x8022B550\tribbon_state\tdata\tareas\ta.h:1\t\tGlobal\n')
# The functions the program registers, copies among them (they have no row above).
SLOTS = '0\t0x80025C00\n8\t0x80250000\n301\t0x80240100\n302\t0x80240200\n302\t0x80240400\n'

ROOMS = ('# Unit 58.1: Rooms of the tests\n\n| room | section |\n|---|---|\n| abc_01 | 300 |\n| abc_02 | 301 |\n'
         '| abc_03 | 302 |\n')


def part(number, title, body):
    return f'# Unit {number}: {title}\n\nSubsystem: tests.\n\n{body}\n'


class Tree:
    def __init__(self, texts, known='', slots=SLOTS):
        self.folder = tempfile.TemporaryDirectory()
        root = self.root = self.folder.name
        self.write('guest/common/data/code_sections.inc', SECTIONS)
        self.symbols = self.write('guest_symbols.tsv', SYMBOLS)
        self.slots = self.write('slots.tsv', slots)
        self.known = self.write('known.txt', known)
        self.texts = [self.write(f'texts/t{i}.md', text) for i, text in enumerate([ROOMS] + texts)]
        self.root = root

    def write(self, path, text):
        full = os.path.join(self.folder.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as f:
            f.write(text)
        return full

    def run(self, *extra):
        return subprocess.run([sys.executable, SCRIPT, '--root', self.root, '--symbols', self.symbols, '--slots',
                               self.slots, '--known', self.known, *extra, *self.texts], capture_output=True, text=True)


class TextFunctionsScanTest(unittest.TestCase):
    def scan(self, texts, **kwargs):
        tree = Tree(texts, **kwargs)
        self.addCleanup(tree.folder.cleanup)
        return tree.run()

    def assertMet(self, result):
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('0 placed and not built', result.stdout)

    def test_an_unregistered_function_fails_with_its_section(self):
        cases = [
            ('main section, prose', '- `frame_step` (guest 0x80025D40): steps a frame.', '0x80025D40 in section 0'),
            ('resident segment, at guest', 'It calls `draw_box` at guest 0x800DC600 each frame.',
             '0x800DC600 in section 1'),
            ('the room its description names',
             'Room `abc_01` is guest section 300. `abc_01_Hop` (guest 0x80240100) makes the NPC hop.',
             '0x80240100 in section 300'),
            ('a table of functions, only its address column',
             '| function | guest address | a zero divisor stops at the break at guest |\n|---|---|---|\n'
             '| `divide_s64` | 0x80025E00 | 0x80025E40 |', '0x80025E00 in section 0'),
            ('a table of routines beside the scripts that use them',
             '| k | Script (guest) | Mode routine | Routine (guest) |\n|---|---|---|---|\n'
             '| 1 | 0x80250000 | `cam_mode_hold` | 0x80250040 |', '`cam_mode_hold` at 0x80250040'),
            ('with no section to tell, another name at the address',
             'The helper `spin_step` (guest 0x80240400) spins.', '`spin_step` at 0x80240400 in section ?'),
            ('a placement list', '- `GetSpin` (script function). Returns 2. Placed in sections: 302 at 0x80240300.',
             '0x80240300 in section 302'),
        ]
        for what, body, told in cases:
            with self.subTest(what):
                result = self.scan([part('59.1', 'One room', body)])
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(told, result.stderr)
                self.assertEqual(result.stderr.count('registered nowhere'), 1, result.stderr)

    def test_registered_code_and_data_are_met(self):
        cases = [
            ('its own name', '- `boot_entry` (guest 0x80025C00): the entry.'),
            ('a callee another subsystem owns, registered under its own name',
             '`btl_cam_release_lock` (guest 0x80250000) lets the camera go.'),
            ('a function whose name carries its room, in the address list of another room',
             'Room `abc_01` is guest section 300. It waits for `abc_02_Spin` (guest 0x80240100).'),
            ('with no section to tell, a function of its name at its address',
             'The helper `spin_helper` (guest 0x80240400) spins.'),
            ('a copy, registered with no name of its own',
             'Room `abc_03` is guest section 302. `abc_03_Turn` (guest 0x80240200) turns.'),
            ('each copy in its own room',
             '- `Spin` (copies of room abc_02 at guest 0x80240100 and of room abc_03 at 0x80240200): spins.'),
            ('a data row of the symbol table', '- `scratch_words` (guest 0x80025D00): scratch space.'),
            ('a data row outside every section', '`ResetState` writes 0 to `ribbon_state` (guest 0x8022B550).'),
            ('data told after the address', '- `save_summaries` (guest 0x80025E00): 4 records of 24 bytes.'),
            ('data told before the name', 'the section-1 data word `player_ptr` (guest 0x800DC700) holds it.'),
            ('data inside the parenthesis', '`BoxStyle` (11 bytes; 23 records at guest 0x800DC800) styles.'),
            ('a table of data',
             '| guest address | name | meaning |\n|---|---|---|\n| 0x800DC900 | `slide_accel` | now |'),
            ('an overlay\'s load address', '- `SpawnDust` (area 179, loaded at 0x80218000) spawns dust.'),
            ('a description of the copied functions, which the copy review checks',
             '- `Spin2` (guest 0x80025F00): spins.'),
        ]
        for what, body in cases:
            with self.subTest(what):
                number = '50.1' if 'copied' in what else '59.1'
                self.assertMet(self.scan([part(number, 'One room', body)]))

    def test_the_services_of_a_copied_function_subsystem_are_scanned(self):
        result = self.scan([part('0.56', 'Services of shared functions 9',
                                 '- `WaitWhileCheck` (copy of room abc_01 at guest 0x80240054): waits.')])
        self.assertEqual(result.returncode, 1)
        self.assertIn('`WaitWhileCheck` at 0x80240054 in section 300', result.stderr)

    def test_a_copy_in_the_wrong_room_is_not_met(self):
        # abc_02 registers 0x80240100; abc_01 does not.
        result = self.scan([part('59.1', 'Two rooms', '- `Spin` (copies of room abc_01 at guest 0x80240100).')])
        self.assertEqual(result.returncode, 1)
        self.assertIn('0x80240100 in section 300', result.stderr)

    def test_the_known_list_names_what_is_missing_and_nothing_else(self):
        text = [part('59.1', 'One room', '- `frame_step` (guest 0x80025D40): steps a frame.')]
        listed = self.scan(text, known='0 0x80025D40 frame_step  # no body given\n')
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertIn('1 placed and not built', listed.stdout)
        stale = self.scan(text, known='0 0x80025D40 frame_step  # no body given\n', slots=SLOTS + '0\t0x80025D40\n')
        self.assertEqual(stale.returncode, 1)
        self.assertIn('delete the line', stale.stderr)
        unexplained = self.scan(text, known='0 0x80025D40 frame_step\n')
        self.assertEqual(unexplained.returncode, 1)
        self.assertIn('why it is not built', unexplained.stderr)

    def test_without_texts_the_scan_is_skipped(self):
        tree = Tree([])
        self.addCleanup(tree.folder.cleanup)
        environment = {k: v for k, v in os.environ.items() if k != 'COPY_TABLE_ADDRESS_LISTS'}
        result = subprocess.run([sys.executable, SCRIPT, '--root', tree.root, '--symbols', tree.symbols, '--slots',
                                 tree.slots], capture_output=True, text=True, env=environment)
        self.assertEqual(result.returncode, 77, result.stderr)
        folder = subprocess.run([sys.executable, SCRIPT, '--root', tree.root, '--symbols', tree.symbols, '--slots',
                                 tree.slots, '--known', tree.known], capture_output=True, text=True,
                                env=dict(environment, COPY_TABLE_ADDRESS_LISTS=os.path.dirname(tree.texts[0])))
        self.assertEqual(folder.returncode, 0, folder.stderr)


if __name__ == '__main__':
    unittest.main()
